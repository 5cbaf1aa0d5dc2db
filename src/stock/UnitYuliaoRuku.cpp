/*
 * Collects the length, width and piece count of remnants for the material in YlID, which the
 * caller sets before confirming, and books them through TStockCatalog::StockInRemnant. The form
 * lists Edit1, Edit3 and Edit2 from top to bottom.
 */
#include "stock/UnitYuliaoRuku.h"

#include "data/UnitDataUi.h"
#include "stock/StockCatalog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmYuliaoRuku::TfrmYuliaoRuku(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"余料入库"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    const auto box = [this](const QString& name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMinimumWidth(140);
        return edit;
    };
    Edit1 = box(u"Edit1"_s);
    Edit3 = box(u"Edit3"_s);
    Edit2 = box(u"Edit2"_s);
    Button1 = new QPushButton(u"确定"_s, this);
    Button1->setObjectName(u"Button1"_s);
    // As the default button, 确定 is pressed by Enter in any box and runs the same checks.
    Button1->setDefault(true);
    Button2 = new QPushButton(u"关闭"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button1, &QPushButton::clicked, this, &TfrmYuliaoRuku::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(u"长度："_s, Edit1);
    form->addRow(u"宽度："_s, Edit3);
    form->addRow(u"数量："_s, Edit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmYuliaoRuku::Button1Click()
{
    // The check short-circuits: only the first empty box is reported, in the order length, width,
    // pieces. After that, length and pieces must be numbers.
    if (IsEditEmpty(Edit1, u"请输入长度！"_s) || IsEditEmpty(Edit3, u"请输入宽度！"_s) ||
        IsEditEmpty(Edit2, u"请输入数量！"_s))
        return;
    if (!IsEditNumber(Edit1) || !IsEditNumber(Edit2))
        return;
    // A refused value (a width that is no number) leaves the dialog open.
    if (!RunCommand([this] {
            TStockCatalog::StockInRemnant(YlID, Edit1->text().trimmed(), Edit3->text().trimmed(),
                                          Edit2->text().trimmed());
        }))
        return;
    // IsOK is set only after the booking returned without being refused.
    IsOK = true;
    accept();
}
