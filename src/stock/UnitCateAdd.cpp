/*
 * A fixed-size dialog with one tab that holds a name box, and an OK button. Pressing OK checks the
 * box and passes the trimmed name to TStockCatalog::AddCategory inside RunCommand. Only when that
 * returns true does it set IsOK and accept, so after exec() a caller reads IsOK to decide whether
 * to reload its categories.
 */
#include "stock/UnitCateAdd.h"

#include "data/UnitDataUi.h"
#include "stock/StockCatalog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmCateAdd::TfrmCateAdd(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"新增类别"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    txtCateName = new QLineEdit(page);
    txtCateName->setObjectName(u"txtCateName"_s);
    txtCateName->setMinimumWidth(220);
    auto* form = new QFormLayout(page);
    form->addRow(u"类别名称："_s, txtCateName);
    pages->addTab(page, u"类别名称"_s);

    btnOK = new QPushButton(u"确定(&O)"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCateAdd::btnOKClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pages);
    main->addLayout(buttons);
    // SetFixedSize sizes the dialog to its layout's size hint and stops the user resizing it,
    // which matches the fixed-size window hint set above.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmCateAdd::btnOKClick()
{
    if (IsEditEmpty(txtCateName, u"请输入类别名称！"_s))
        return;
    RunCommand([this] {
        // A false return keeps the dialog open with IsOK still false, so the name can be corrected
        // and OK pressed again.
        if (!TStockCatalog::AddCategory(txtCateName->text().trimmed()))
            return;
        IsOK = true;
        accept();
    });
}
