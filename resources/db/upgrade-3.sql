-- Version 3: the drawing switch for the cut sequence's numbers, off.
ALTER TABLE ShowSet ADD COLUMN ShowCut INTEGER DEFAULT 0;
