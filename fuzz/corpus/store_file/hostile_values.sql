CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value);
INSERT INTO prefs VALUES ('PREFS_FIRST_STRAT', 'int', 1), ('Level_Pref', 'int', -3), ('Money_Pref', 'int', -2147483648),
  ('Milk_Pref', 'int', 2147483647), ('Diaper_Pref', 'int', -1), ('Name_Pref', 'string', 'a very long name indeed'),
  ('Progress_1', 'float', -1e30), ('Expiriance_0', 'float', -7), ('Eyes_Pref', 'int', 99), ('Skin_Pref', 'int', -1);
