CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value);
INSERT INTO prefs VALUES ('PREFS_FIRST_STRAT', 'int', 1), ('Sleep_Pref', 'int', 1);
