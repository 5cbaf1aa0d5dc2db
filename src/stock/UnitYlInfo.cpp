/*
 * Builds the material form shared by the add and edit dialogs and checks it before a subclass's
 * Store receives the trimmed values. Category names and ids sit in two combo boxes filled in the
 * same order. The visible box is editable, and the hidden one follows its index, so the id of the
 * current name is read from cbCateID. The OK button checks the category, length, width and stock,
 * then runs Store inside RunCommand; the close button rejects.
 */
#include "stock/UnitYlInfo.h"

#include "data/UnitDataUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A named line edit with a minimum width, used for every single-line box on the page.
QLineEdit* Box(QWidget* parent, const QString& name, int width = 120)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(width);
    return edit;
}

} // namespace

TfrmYlInfo::TfrmYlInfo(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    cbCateName = new QComboBox(page);
    cbCateName->setObjectName(u"cbCateName"_s);
    cbCateName->setEditable(true);
    // Typed text is never added to the list, so the name list and the hidden id list keep equal
    // length and matching indexes.
    cbCateName->setInsertPolicy(QComboBox::NoInsert);
    cbCateID = new QComboBox(page);
    cbCateID->setObjectName(u"cbCateID"_s);
    cbCateID->hide();
    txtYlCode = Box(page, u"txtYlCode"_s);
    CheckBox1 = new QCheckBox(u"自动编号"_s, page);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    txtYlName = Box(page, u"txtYlName"_s);
    txtPrice = Box(page, u"txtPrice"_s);
    txtPrice->setText(u"0"_s);
    txtLength = Box(page, u"txtLength"_s);
    txtWidth = Box(page, u"txtWidth"_s);
    txtHoudu = Box(page, u"txtHoudu"_s);
    txtKcl = Box(page, u"txtKcl"_s);
    txtColor = Box(page, u"txtColor"_s);
    chkCY = new QCheckBox(page);
    chkCY->setObjectName(u"chkCY"_s);
    txtBz = new QPlainTextEdit(page);
    txtBz->setObjectName(u"txtBz"_s);
    txtBz->setTabChangesFocus(true);
    // Sized to three lines of text plus margin. Tab leaves the notes box instead of inserting a
    // tab character.
    txtBz->setFixedHeight(txtBz->fontMetrics().lineSpacing() * 3 + 12);

    const auto label = [page](const QString& text) { return new QLabel(text, page); };
    auto* grid = new QGridLayout(page);
    grid->addWidget(label(u"所属类别："_s), 0, 0);
    grid->addWidget(cbCateName, 0, 1, 1, 4);
    grid->addWidget(label(u"代码："_s), 1, 0);
    grid->addWidget(txtYlCode, 1, 1);
    grid->addWidget(CheckBox1, 1, 2, 1, 3);
    grid->addWidget(label(u"原料名称："_s), 2, 0);
    grid->addWidget(txtYlName, 2, 1, 1, 4);
    grid->addWidget(label(u"单价："_s), 3, 0);
    grid->addWidget(txtPrice, 3, 1);
    grid->addWidget(label(u"(元/㎡)"_s), 3, 2, 1, 3);
    grid->addWidget(label(u"长度(mm)："_s), 4, 0);
    grid->addWidget(txtLength, 4, 1);
    grid->addWidget(label(u"宽度："_s), 4, 3);
    grid->addWidget(txtWidth, 4, 4);
    grid->addWidget(label(u"厚度："_s), 5, 0);
    grid->addWidget(txtHoudu, 5, 1);
    grid->addWidget(label(u"库存量："_s), 5, 3);
    grid->addWidget(txtKcl, 5, 4);
    grid->addWidget(label(u"颜色："_s), 6, 0);
    grid->addWidget(txtColor, 6, 1);
    grid->addWidget(label(u"是否常用："_s), 6, 3);
    grid->addWidget(chkCY, 6, 4);
    grid->addWidget(label(u"备注："_s), 7, 0, Qt::AlignTop);
    grid->addWidget(txtBz, 7, 1, 1, 4);
    grid->setColumnMinimumWidth(2, 12);
    pages->addTab(page, u"原料信息"_s);

    btnOK = new QPushButton(u"确定(&O)"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    btnClose = new QPushButton(u"关闭(&C)"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pages);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    const TStockTable categories = TStockCatalog::Categories();
    for (qsizetype row = 0; row < categories.Rows.size(); ++row) {
        cbCateName->addItem(categories.Text(row, u"cateName"_s));
        cbCateID->addItem(categories.Text(row, u"cateID"_s));
    }
    // Moves the hidden id list to the index of the name shown first, or to none when there are no
    // categories.
    cbCateID->setCurrentIndex(cbCateName->currentIndex());

    connect(cbCateName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // While the edit text still equals the selected item, that exact item's id is kept, so of
        // two categories with the same name the chosen one stays. Any other text picks the first
        // exact match, or -1, which leaves cbCateID's text empty. For example, with names A, B, A
        // and ids 1, 2, 3, selecting the third A keeps id 3, while typing A afresh gives id 1.
        const int current = cbCateName->currentIndex();
        cbCateID->setCurrentIndex(current >= 0 && cbCateName->itemText(current) == text
                                      ? current
                                      : cbCateName->findText(text, Qt::MatchExactly));
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking writes a time stamp as the code. Unticking clears the code box, including
        // anything typed after the stamp.
        if (on)
            txtYlCode->setText(NowStamp());
        else
            txtYlCode->clear();
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmYlInfo::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmYlInfo::SetCategory(const QString& cateID)
{
    // Looks the id up in the hidden list and selects the same index among the names.
    const int index = cbCateID->findText(cateID, Qt::MatchExactly);
    if (index >= 0)
        cbCateName->setCurrentIndex(index);
}

TMaterialInput TfrmYlInfo::Input() const
{
    TMaterialInput m;
    m.CateID = cbCateID->currentText();
    m.YlCode = txtYlCode->text().trimmed();
    m.YlName = txtYlName->text().trimmed();
    m.Length = txtLength->text().trimmed();
    m.Width = txtWidth->text().trimmed();
    m.Houdu = txtHoudu->text().trimmed();
    m.Price = txtPrice->text().trimmed();
    m.Kcl = txtKcl->text().trimmed();
    m.Color = txtColor->text().trimmed();
    m.Bz = txtBz->toPlainText().trimmed();
    m.ComUse = chkCY->isChecked();
    return m;
}

void TfrmYlInfo::btnOKClick()
{
    // An empty id means the typed name matched no listed category.
    if (cbCateID->currentText().isEmpty()) {
        ShowInfo(u"请选择类别！"_s);
        cbCateName->setFocus();
        return;
    }
    // The check short-circuits: only the first empty box among length, width and stock is
    // reported.
    if (IsEditEmpty(txtLength, u"请输入原料长度！"_s) || IsEditEmpty(txtWidth, u"请输入原料宽度！"_s) ||
        IsEditEmpty(txtKcl, u"请输入库存量！"_s))
        return;
    // Only length and stock are checked as numbers here.
    if (!IsEditNumber(txtLength) || !IsEditNumber(txtKcl))
        return;
    // Input is read before Store runs, so the subclass receives trimmed values.
    const TMaterialInput material = Input();
    RunCommand([&] { Store(material); });
}
