-- Version 2: the journal of stock bookings.
-- The journal of stock bookings: one entry per booking of a plan, with the
-- rows it changed, so that a booking can be recognised and undone exactly.
CREATE TABLE fxKcLog (
    logID INTEGER PRIMARY KEY,
    logTime TEXT,
    kind TEXT,
    project TEXT,
    planKey TEXT,
    undone INTEGER DEFAULT 0
) STRICT;

-- tableName: fxYlinfo (rowID a ylID) or fxYuliao (rowID an ID); delta: the
-- change of kcl; inserted 1 when the booking made the row.
CREATE TABLE fxKcLogRow (
    logID INTEGER,
    tableName TEXT,
    rowID INTEGER,
    delta INTEGER,
    inserted INTEGER DEFAULT 0
) STRICT;
