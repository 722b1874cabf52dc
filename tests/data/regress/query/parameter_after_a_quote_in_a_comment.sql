-- :me and :you, don't
select count(*) + :amount from t
