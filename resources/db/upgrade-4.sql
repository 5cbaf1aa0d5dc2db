-- Version 4: the search a calculation runs, the standard one (0) or the deep one (1).
ALTER TABLE fxPrm ADD COLUMN Search INTEGER DEFAULT 0;
