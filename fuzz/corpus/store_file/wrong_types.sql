CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value);
INSERT INTO prefs VALUES ('Level_Pref', 'float', 3.5), ('Money_Pref', 'string', 'lots'), ('Milk_Pref', 'int', 'x');
