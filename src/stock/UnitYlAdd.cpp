#include "stock/UnitYlAdd.h"

#include "base/Dialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

TfrmYlAdd::TfrmYlAdd(QWidget* parent) : TfrmYlInfo(u"新增原材"_s, parent)
{
}

void TfrmYlAdd::Store(const TMaterialInput& material)
{
    if (!TStockCatalog::AddMaterial(material))
        return;
    ShowInfo(u"添加成功！"_s);
    emit YlAdded();
    // Category, code, width, thickness, price and the tick usually carry over
    // to the next sheet type.
    for (QLineEdit* box : {txtYlName, txtLength, txtKcl, txtColor})
        box->clear();
    txtBz->clear();
    txtYlName->setFocus();
}
