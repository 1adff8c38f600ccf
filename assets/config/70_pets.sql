-- Launch energies and pets.

-- The chooser's launch energies; 5 and 10 need a running activation (rewards "TimesFive", "TimesFiveAndTen").
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0), (2, 0), (3, 0), (5, 1), (10, 1);

-- Ten pets, two per map, each with its own active skill (101-110); pet 8 also raises the energy cap (201),
-- pet 10 also shortens the recharge (202). Pet p hatches from card set m*10 + 2 (odd p) or m*10 + 3.
INSERT INTO pet (pet_id, map_id, card_set_id, active_skill_id, passive_skill_id)
WITH RECURSIVE pets(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM pets WHERE p < 10)
SELECT p, (p + 1) / 2, ((p + 1) / 2) * 10 + 3 - p % 2, 100 + p,
       CASE p WHEN 8 THEN 201 WHEN 10 THEN 202 ELSE 0 END
FROM pets;

-- Levels 1..5. Feeding costs food and starts a cooldown; chance skills roll whenever the pet is owned,
-- buffs run for the duration (seconds), instant skills pay at once. Per skill: the level-1 value and the
-- step per level of chance, amount and duration. Skills 101 and 102 name a chest (the pet's find, chest 5;
-- from level 4 a silver chest).
CREATE TEMP TABLE skill_plan (skill INTEGER PRIMARY KEY, chance REAL, chance_step REAL, amount REAL,
                              amount_step REAL, duration INTEGER, duration_step INTEGER);
INSERT INTO skill_plan (skill, chance, chance_step, amount, amount_step, duration, duration_step) VALUES
  (101, 0.10, 0.05, 5, 0, 600, 60),         -- a bonus chest after an attack
  (102, 0.20, 0.05, 5, 0, 600, 60),         -- a bonus chest after a dungeon
  (103, 0, 0, 0.20, 0.10, 300, 60),         -- steal coins + amount
  (104, 0, 0, 0.20, 0.10, 300, 60),         -- attack coins + amount
  (105, 0, 0, 0.10, 0.10, 300, 60),         -- building coins + amount
  (106, 0, 0, 2000, 2000, 0, 0),            -- coins at once
  (107, 0, 0, 2, 2, 0, 0),                  -- gems at once
  (108, 0, 0, 5, 5, 0, 0),                  -- energy at once
  (109, 0.20, 0.10, 0.20, 0.05, 300, 60),   -- a longer dungeon (duration x (1 + amount))
  (110, 0.10, 0.05, 0, 0, 600, 60);         -- blocks a simulated attack
CREATE TEMP TABLE pet_level_plan (level INTEGER PRIMARY KEY, food INTEGER, cooldown INTEGER,
                                  energy_cap REAL, recharge_cut REAL);
INSERT INTO pet_level_plan (level, food, cooldown, energy_cap, recharge_cut) VALUES
  (1, 10, 600, 5, 0.05), (2, 15, 540, 10, 0.10), (3, 20, 480, 15, 0.15), (4, 25, 420, 20, 0.20), (5, 30, 360, 25, 0.25);

INSERT INTO pet_level (pet_id, "level", active_pet_food, active_skill_chance, active_skill_amount,
                       active_skill_duration, feed_cooldown_time, passive_skill_amount)
SELECT p.pet_id, l.level, l.food,
       s.chance + s.chance_step * (l.level - 1),
       CASE WHEN p.active_skill_id IN (101, 102) THEN CASE WHEN l.level >= 4 THEN 2 ELSE s.amount END
            ELSE s.amount + s.amount_step * (l.level - 1) END,
       CASE WHEN s.duration = 0 THEN 0 ELSE s.duration + s.duration_step * (l.level - 1) END,
       l.cooldown,
       CASE p.passive_skill_id WHEN 201 THEN l.energy_cap WHEN 202 THEN l.recharge_cut ELSE 0 END
FROM pet p JOIN skill_plan s ON s.skill = p.active_skill_id CROSS JOIN pet_level_plan l
ORDER BY p.pet_id, l.level;
