/*
 * Loads one material row into the shared material form and, on confirm, writes the form back over
 * that material by its id. Fill must run before the dialog is confirmed, so that YlID is set.
 */
#include "stock/UnitYlEdit.h"

#include "base/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

TfrmYlEdit::TfrmYlEdit(QWidget* parent) : TfrmYlInfo(u"修改原料"_s, parent)
{
}

void TfrmYlEdit::Fill(const TStockTable& materials, qsizetype row)
{
    const auto text = [&](const QString& column) { return materials.Text(row, column); };
    YlID = text(u"ylID"_s);
    SetCategory(text(u"cateID"_s));
    txtYlCode->setText(text(u"ylCode"_s));
    txtYlName->setText(text(u"ylName"_s));
    txtLength->setText(text(u"length"_s));
    txtWidth->setText(text(u"width"_s));
    txtHoudu->setText(text(u"houdu"_s));
    txtPrice->setText(text(u"price"_s));
    txtKcl->setText(text(u"kcl"_s));
    txtColor->setText(text(u"color"_s));
    txtBz->setPlainText(text(u"bz"_s));
    // isComUse is stored as text; only exactly "1" ticks the box.
    chkCY->setChecked(text(u"isComUse"_s) == u"1"_s);
}

void TfrmYlEdit::Store(const TMaterialInput& material)
{
    // A false result keeps the dialog open with IsOK unset, so the user can correct the form and
    // try again.
    if (!TStockCatalog::UpdateMaterial(YlID, material))
        return;
    IsOK = true;
    ShowInfo(u"修改成功！"_s);
    accept();
}
