#include "labels/LabelSheetFile.h"

using namespace Qt::StringLiterals;

// Waits for the project's spreadsheet reader; until then every file is refused.
bool ReadLabelSheet(const QString&, QList<QStringList>* rows, QString* error)
{
    rows->clear();
    *error = u"数据导入失败！请检查数据格式是否正确？"_s;
    return false;
}
