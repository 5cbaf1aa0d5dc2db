#pragma once

// Booking a plan into the material stock: the sheets it uses come off the
// materials (or the remnants they were picked from), its remnants go into the
// remnant stock. Each booking is all or nothing and is written to a journal,
// so that it can be recognised when repeated and undone exactly. No widgets.

#include "optimizer/D2Records.h"

#include <QList>
#include <QString>

#include <optional>

// A row of the remnant list: the stock id of the sheet it comes from ("-1"
// for a sheet typed by hand), its size and number of pieces, as texts.
struct TBinRow {
    QString DbID;
    QString Length;
    QString Width;
    QString Count;
};

class TStockBooking final {
public:
    static const QString DeductKind;  // "冲减库存"
    static const QString StockInKind; // "余料入库"

    // A fingerprint of the plan: its sheets, their counts and every placement.
    static QString PlanKey(const TD2RSchame& plan);
    // When a booking of this kind of this plan stands in the journal (not
    // undone): its time, "2026-12-12 09:30"; otherwise empty.
    static QString BookedAt(const QString& kind, const QString& planKey);

    // The stock that would go below zero: the material (or remnant), its
    // stock and what the plan takes.
    struct TShortfall {
        QString Name;
        qint64 Stock = 0;
        qint64 Need = 0;
    };
    static QList<TShortfall> Shortfalls(const TD2RSchame& plan);

    // Takes the sheets of every layout from stock: a sheet picked from a
    // remnant ("Y" and its id) from that remnant, any other id from its
    // material; hand-typed sheets ("-1") are left alone. Returns the number of
    // stock rows changed. Throws TDbError with nothing booked.
    static int Deduct(const TD2RSchame& plan, const QString& project);

    struct TStockInResult {
        int Booked = 0;   // rows of the list booked
        int Orphaned = 0; // rows whose remnant is no longer in stock
    };
    // Books the remnant rows of sheets from stock; a remnant cut from a
    // remnant goes to that remnant's material. Throws TDbError with nothing
    // booked.
    static TStockInResult StockIn(const QList<TBinRow>& bins, const QString& project, const QString& planKey);

    // The last booking not undone.
    struct TBooking {
        QString LogID;
        QString Time;
        QString Kind;
        QString Project;
    };
    static std::optional<TBooking> LastBooking();
    // Reverses a booking in one transaction: the counts it changed go back,
    // the remnant rows it made and that are empty again go. Throws TDbError
    // with nothing changed.
    static void Undo(const TBooking& booking);
};
