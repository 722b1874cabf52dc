select count(*) + @max(Saved) from t x
-- :me
-- :na