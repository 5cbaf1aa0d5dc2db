#pragma once

// Business rules without state: reading and storing the settings, turning the
// two input lists into the optimizer's input, and telling whether the input
// of a calculation changed.

#include "base/CellTable.h"
#include "base/D2Config.h"
#include "base/Errors.h"
#include "optimizer/D2Records.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A required cell whose text does not convert; the calculation does not start.
class TInputError final : public TError {
public:
    using TError::TError;
};

// Column positions of the two input lists.
namespace RawCol {
enum { No = 0, Prio = 1, Name = 2, Demo = 3, Length = 4, Width = 5, Price = 6, Count = 7, DbID = 8, Columns = 9 };
}
namespace EleCol {
enum { No = 0, Name = 1, Demo = 2, Length = 3, Width = 4, Count = 5, Grain = 6, Columns = 7 };
}

class TBLL final {
public:
    // The stored settings; the defaults when the row is missing or unreadable.
    TD2RPrm ReadPrm() const;
    TConfig ReadConfig() const;
    TShowSet ReadShowSet() const;

    // The writers return whether a row was changed; a value the database
    // refuses throws TDbError.
    bool SavePnlWidth(int width) const;
    // column: one of ShowXH, ShowName, ShowDemo, ShowSize, ShowBin, ShowCut.
    bool SaveShowSet(const QString& column, bool on) const;
    // Texts by column name, as the settings dialog collects them; every
    // column of the statement must be given.
    bool SavePrm(const QMap<QString, QString>& texts) const;
    bool SaveConfig(const QMap<QString, QString>& texts) const;
    // The texts a record is stored as (PriCut, FirCut, LayOut as 1..3; Search as 0..1).
    static QMap<QString, QString> PrmTexts(const TD2RPrm& prm);
    static QMap<QString, QString> ConfigTexts(const TConfig& config);
    // Why a settings box's text cannot be stored in the column (of fxPrm or
    // DispSet), named as the dialog names the box; empty when it can. An empty
    // text passes: the box's fallback is stored then.
    static QString SettingRefusal(const QString& column, const QString& text);

    // Reads both lists down to their first empty row. A partly filled row shows
    // the row-error message and gives false. A required cell that does not
    // convert throws TInputError.
    bool ReadInput(const TCellTable& raws, const TCellTable& eles, TD2REleArr& eleArr, TD2RRawArr& rawArr) const;

    // Why a row of the sheet list (sheets) or the part list cannot be read as
    // ReadInput reads it: a size, quantity or price that is missing, no
    // number or out of range; empty when it can.
    static QString RowRefusal(const TCellTable& table, int row, bool sheets);

    // What an import from a spreadsheet can fill in the sheet list (sheets)
    // or the part list: the role's caption, the list column it fills, and
    // the header captions that name it (lower case).
    struct TImportRole {
        QString Caption;
        int Column;
        QStringList Names;
    };
    static const QList<TImportRole>& ImportRoles(bool sheets);
    // Their captions, and for each the captions that name it, in that order.
    static QStringList ImportCaptions(bool sheets);
    static QList<QStringList> ImportNames(bool sheets);
    // Empties the list and fills it from its first row with the rows, each
    // role from the row's cell in roleColumns[role] (-1: none; a quantity
    // then 1 for a part and 999999 for a sheet). A row the input rules refuse
    // is left out, as is one below the list's last row; the result says for
    // each such row why, naming it by its row in the file (firstFileRow the
    // row of rows[0]).
    static QStringList FillFromRows(TCellTable& list, const QList<QStringList>& rows, const QList<int>& roleColumns,
                                    bool sheets, int firstFileRow);

    static bool RawChanged(const TD2RRawArr& a, const TD2RRawArr& b);
    static bool EleChanged(const TD2REleArr& a, const TD2REleArr& b);
    // Only the fields that change a plan: not OptTm, WenLu, BinL, BinW, lingyin.
    static bool PrmChanged(const TD2RPrm& a, const TD2RPrm& b);

    // After an edit: a length, width or quantity cell that is not a number is emptied.
    static void CheckRawRow(TCellTable& table, int row);
    static void CheckEleRow(TCellTable& table, int row);

    static QString RowErrorMessage(int row);
};
