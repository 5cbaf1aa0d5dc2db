/*
 * Reads a spreadsheet file into rows, shows them in a grid with one role list above each column,
 * and lets the user pick which column feeds which role. The browse button empties the grid and
 * passes the chosen path to ReadFile, which keeps the rows in m_sheetRows, redraws the grid
 * through ShowRows and, when the header box is checked, presets the lists from the first row.
 * Toggling the box only calls ShowRows again, rebuilding the grid from the stored rows. Rows,
 * RoleColumns and FirstFileRow read the grid, the lists and the box back, and the OK button runs
 * Import through RunCommand.
 */
#include "stock/ImportDialog.h"

#include "base/Dialogs.h"
#include "reports/SheetImport.h"
#include "reports/SheetReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The first entry of every role list, for a column that feeds no role.
const QString Ignore = u"忽略"_s;
// Each role list and its grid column get this same width, which keeps every list above its column.
constexpr int ColumnWidth = 104;

} // namespace

TImportDialog::TImportDialog(const QString& caption, const QStringList& roles, const QList<QStringList>& roleNames,
                             QWidget* parent)
    : QDialog(parent), m_roles(roles), m_roleNames(roleNames)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* fileBar = new QHBoxLayout;
    fileBar->addWidget(new QLabel(u"Excel文件："_s, this));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(u"txtPath"_s);
    txtPath->setReadOnly(true);
    fileBar->addWidget(txtPath, 1);
    btnView = new QPushButton(u"浏览.."_s, this);
    btnView->setObjectName(u"btnView"_s);
    btnView->setAutoDefault(false);
    fileBar->addWidget(btnView);
    CheckBox1 = new QCheckBox(u"去掉Excel标题头"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    fileBar->addWidget(CheckBox1);
    layout->addLayout(fileBar);

    TopBar = new QHBoxLayout;
    layout->addLayout(TopBar);

    // The role lists sit over their columns; the grid scrolls them along.
    auto* rolesRow = new QWidget(this);
    auto* rolesLayout = new QHBoxLayout(rolesRow);
    rolesLayout->setContentsMargins(0, 0, 0, 0);
    rolesLayout->setSpacing(0);
    // The grid starts with one row, the spare empty row that ShowRows keeps at the end and Rows
    // leaves out.
    sgData = new QTableWidget(1, Columns, this);
    sgData->setObjectName(u"sgData"_s);
    sgData->horizontalHeader()->hide();
    sgData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgData->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Spacing the size of the row header plus the frame puts the first list above the first
    // column.
    const int rowHeader = sgData->verticalHeader()->sizeHint().width();
    rolesLayout->addSpacing(rowHeader + sgData->frameWidth());
    for (int c = 0; c < Columns; ++c) {
        auto* list = new QComboBox(rolesRow);
        list->setObjectName(u"cbCol%1"_s.arg(c + 1));
        list->addItem(Ignore);
        // Ignore holds index 0, so each role's entry sits one place after its index in roles.
        list->addItems(roles);
        list->setFixedWidth(ColumnWidth);
        sgData->setColumnWidth(c, ColumnWidth);
        rolesLayout->addWidget(list);
        RoleLists.append(list);
    }
    rolesLayout->addStretch();
    layout->addWidget(rolesRow);
    layout->addWidget(sgData, 1);
    // Scrolled sideways, the lists move with their columns.
    connect(sgData->horizontalScrollBar(), &QScrollBar::valueChanged, this, [rolesLayout, this](int) {
        // The header offset is how far the grid has scrolled; the same amount as a negative left
        // margin moves the lists with it.
        rolesLayout->setContentsMargins(-sgData->horizontalHeader()->offset(), 0, 0, 0);
    });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = new QPushButton(u"开始导入(&I)"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    bottom->addWidget(btnOK);
    layout->addLayout(bottom);

    connect(btnView, &QPushButton::clicked, this, [this] {
        RunCommand([this] {
            // Emptying the grid first leaves it blank when the file choice is cancelled.
            sgData->setRowCount(1);
            const QString path = Dialogs().OpenFileName(
                u"Excel文件 (*.xls *.xlsx *.csv *.txt);;Excel 97-2003 (*.xls);;Excel 2007 (*.xlsx);;所有文件 (*)"_s);
            if (!path.isEmpty())
                ReadFile(path);
        });
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { ShowRows(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { Import(); }); });
    // Wide enough for the row header and every column, with a margin.
    resize(rowHeader + Columns * ColumnWidth + 60, 520);
}

bool TImportDialog::ReadFile(const QString& path)
{
    txtPath->setText(path);
    // The old rows go first, so a failed read shows an empty grid.
    m_sheetRows.clear();
    TSheetCells cells;
    QString error;
    const bool read = ReadSheetFile(path, &cells, &error);
    if (read)
        m_sheetRows = std::move(cells.Rows);
    // The grid is redrawn before any error message is shown.
    ShowRows();
    if (!read) {
        ShowInfo(error);
        return false;
    }
    // A header row that names the columns sets their lists.
    if (CheckBox1->isChecked() && !m_sheetRows.isEmpty()) {
        // Only the first Columns cells of the header row are matched; an empty guess keeps that
        // list's current choice.
        const QStringList guessed = SheetImport::GuessRoles(m_sheetRows.front().mid(0, Columns), m_roles, m_roleNames);
        for (qsizetype c = 0; c < guessed.size(); ++c)
            if (!guessed[c].isEmpty())
                RoleLists[c]->setCurrentText(guessed[c]);
    }
    return true;
}

void TImportDialog::ShowRows()
{
    const QList<QStringList> rows = SheetImport::GridRows(m_sheetRows, CheckBox1->isChecked(), Columns);
    // Painting is held off while the cells are set and resumes once at the end.
    sgData->setUpdatesEnabled(false);
    sgData->clearContents();
    sgData->setRowCount(int(rows.size()) + 1); // and the spare row
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < Columns; ++c)
            if (!rows[r][c].isEmpty())
                sgData->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    sgData->setUpdatesEnabled(true);
}

QList<QStringList> TImportDialog::Rows() const
{
    QList<QStringList> rows;
    // The last grid row is the spare one, so it is not returned.
    for (int r = 0; r + 1 < sgData->rowCount(); ++r) {
        QStringList& row = rows.emplace_back();
        for (int c = 0; c < Columns; ++c) {
            const QTableWidgetItem* item = sgData->item(r, c);
            row.append(item ? item->text() : QString());
        }
    }
    return rows;
}

QList<int> TImportDialog::RoleColumns() const
{
    QStringList chosen;
    for (const QComboBox* list : RoleLists)
        chosen.append(list->currentText());
    // The list texts, in column order, are matched against the roles by SheetImport::RoleColumns.
    return SheetImport::RoleColumns(chosen, m_roles);
}

int TImportDialog::FirstFileRow() const
{
    // A checked header box raises the starting row number from 1 to 2.
    return CheckBox1->isChecked() ? 2 : 1;
}
