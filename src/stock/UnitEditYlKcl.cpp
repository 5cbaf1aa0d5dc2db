/*
 * A fixed-size dialog that takes a new stock quantity for the remnant whose id the caller puts in
 * YuliaoID before exec(). OK checks that the box is neither empty nor non-numeric, then stores the
 * trimmed text through TStockCatalog::SetRemnantCount. Only on success does it set IsOK and
 * accept.
 */
#include "stock/UnitEditYlKcl.h"

#include "data/UnitDataUi.h"
#include "stock/StockCatalog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmEditYlKcl::TfrmEditYlKcl(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"修改余料库存量"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMinimumWidth(160);
    Button1 = new QPushButton(u"修改"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmEditYlKcl::Button1Click);

    auto* form = new QFormLayout;
    form->addRow(u"库存量："_s, Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmEditYlKcl::Button1Click()
{
    // The emptiness check runs first, and the short-circuit means the number check never sees an
    // empty box.
    if (IsEditEmpty(Edit1, u"请输入库存量！"_s) || !IsEditNumber(Edit1))
        return;
    RunCommand([this] {
        // YuliaoID is read as the caller left it. A false return keeps the dialog open with IsOK
        // false, so the value can be corrected and OK pressed again.
        if (!TStockCatalog::SetRemnantCount(YuliaoID, Edit1->text().trimmed()))
            return;
        IsOK = true;
        accept();
    });
}
