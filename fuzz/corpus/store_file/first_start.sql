CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value);
INSERT INTO prefs VALUES ('PREFS_FIRST_STRAT', 'int', 1), ('Level_Pref', 'int', 7), ('Money_Pref', 'int', 500),
  ('Milk_Pref', 'int', 3), ('Diaper_Pref', 'int', 2), ('Name_Pref', 'string', 'Baby'),
  ('Progress_0', 'float', 55.5), ('Expiriance_0', 'float', 12.25), ('Sleep_Pref', 'int', 0);
