#pragma once

// The statements on the settings tables and the label templates, named so
// that the tests run the very texts the program runs.

#include <QString>

namespace DbStatements {

inline const QString PrmSelect = QStringLiteral("SELECT * FROM fxPrm");

inline const QString PrmUpdate = QStringLiteral(
    "UPDATE fxPrm SET "
    "EdgT=:EdgT,EdgB=:EdgB,EdgL=:EdgL,EdgR=:EdgR,Blade=:Blade,BinL=:BinL,BinW=:BinW,WenLu=:WenLu,OptTm=:OptTm,"
    "PriCut=:PriCut,LayOut=:LayOut,FirCut=:FirCut,lingyin=:lingyin,wucha=:wucha,Search=:Search");

inline const QString ConfigSelect = QStringLiteral(
    "SELECT rawRC,eleRC,rawName,rawShowName,rawDemo,rawShowDemo,rawLength,rawWidth,rawCount,rawPrio,rawShowPrio,"
    "rawPrice,rawShowPrice,eleName,eleShowName,eleDemo,eleShowDemo,eleLength,eleWidth,eleCount,PnlWidth,eleWL,"
    "eleShowWL FROM DispSet");

// All of DispSet but PnlWidth, which the window keeps apart.
inline const QString ConfigUpdate = QStringLiteral(
    "UPDATE DispSet SET "
    "rawRC=:rawRC,eleRC=:eleRC,rawName=:rawName,rawShowName=:rawShowName,rawDemo=:rawDemo,rawShowDemo=:rawShowDemo,"
    "rawLength=:rawLength,rawWidth=:rawWidth,rawCount=:rawCount,eleName=:eleName,eleShowName=:eleShowName,"
    "eleDemo=:eleDemo,eleShowDemo=:eleShowDemo,eleLength=:eleLength,eleWidth=:eleWidth,eleCount=:eleCount,"
    "rawPrio=:rawPrio,rawShowPrio=:rawShowPrio,rawPrice=:rawPrice,rawShowPrice=:rawShowPrice,eleWL=:eleWL,"
    "eleShowWL=:eleShowWL");

inline const QString PnlWidthUpdate = QStringLiteral("UPDATE DispSet SET PnlWidth=:PnlWidth");

inline const QString ShowSetSelect = QStringLiteral("SELECT * FROM ShowSet");

// %1: a column name, never a user's text; its value goes to :val.
inline const QString ShowSetUpdate = QStringLiteral("UPDATE ShowSet SET %1=:val");

inline const QString LabelModelSelect = QStringLiteral("SELECT mdID,mdName FROM labmdal");

inline const QString LabelModelLoad = QStringLiteral("SELECT * FROM labmdal WHERE mdID=:mdID");

// In the order they were stored: later objects are drawn over earlier ones.
inline const QString LabelObjectsLoad = QStringLiteral("SELECT * FROM lblmx WHERE mdID=:mdID ORDER BY rowid");

inline const QString LabelModelUpdate =
    QStringLiteral("UPDATE labmdal SET paperW=:paperW,paperH=:paperH,lbRow=:lbRow,lbCol=:lbCol,marLeft=:marLeft,"
                   "marTop=:marTop,spCol=:spCol, spRow=:spRow WHERE mdID=:mdID");

inline const QString LabelObjectsDelete = QStringLiteral("DELETE FROM lblmx WHERE mdID=:mdID");

inline const QString LabelObjectInsert = QStringLiteral("INSERT INTO lblmx(mdID,lbType,px1,py1,px2,py2,content,fsize) "
                                                        "VALUES(:mdID,:lbType,:px1,:py1,:px2,:py2,:content,:fsize)");

} // namespace DbStatements
