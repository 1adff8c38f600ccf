-- Cards, card sets, chests, chest sequences, the chests' bonus cards and the reward groups of the card sets
-- (store reward groups are in 60_store.sql).

-- Card sets: three per map (m*10 + 1..3) and two premium sets of no map (1, 2). A set's reward group is
-- 1000 + its id. Sets m*10 + 2 and m*10 + 3 hatch the map's two pets (70_pets.sql).
INSERT INTO card_set (card_set_id, banner_id, map_id, reward_group)
WITH RECURSIVE sets(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM sets WHERE s < 3)
SELECT s, 6, 0, 1000 + s FROM sets WHERE s <= 2
UNION ALL
SELECT e.map_id * 10 + s, e.map_id, e.map_id, 1000 + e.map_id * 10 + s FROM map_economy e CROSS JOIN sets
ORDER BY 1;

-- Nine cards per set (card id = set id * 100 + position), by position: the rarity in map sets and in
-- premium sets (which hold rarities 3 to 5 only) and the pool cap of a rarity (copies below which a card
-- is preferred). A card is in the player's low-rate group (1) when position + set number is a multiple of
-- 3, else in group 2: every map has cards of both groups at every rarity.
CREATE TEMP TABLE card_plan (pos INTEGER PRIMARY KEY, map_rarity INTEGER, premium_rarity INTEGER);
INSERT INTO card_plan (pos, map_rarity, premium_rarity) VALUES
  (1, 1, 3), (2, 1, 3), (3, 1, 3), (4, 2, 3), (5, 2, 4), (6, 3, 4), (7, 3, 4), (8, 4, 5), (9, 5, 5);
CREATE TEMP TABLE card_pool_cap (rarity INTEGER PRIMARY KEY, cap INTEGER);
INSERT INTO card_pool_cap (rarity, cap) VALUES (1, 5), (2, 4), (3, 3), (4, 2), (5, 1);

INSERT INTO card (card_id, card_set_id, map_id, rarity, card_pool_cap, low_rate_group)
WITH cards(card_set_id, map_id, set_number, pos, rarity) AS (
  SELECT cs.card_set_id, cs.map_id, cs.card_set_id % 10, p.pos,
         CASE WHEN cs.map_id = 0 THEN p.premium_rarity ELSE p.map_rarity END
  FROM card_set cs CROSS JOIN card_plan p)
SELECT c.card_set_id * 100 + c.pos, c.card_set_id, c.map_id, c.rarity, cap.cap,
       CASE WHEN (c.pos + c.set_number) % 3 = 0 THEN 1 ELSE 2 END
FROM cards c JOIN card_pool_cap cap USING (rarity)
ORDER BY 1;

-- Chests. 1-5 are opened with no map (sequences, pet skills, store, rewards, quests): their cards come
-- from the premium sets (M3, P4, P5) or from any unlocked map (A4, A5). m*10 + 1..3 are the crown chests
-- of map m's dungeon, opened with that map: their M1-M4 cards come from map m. At most 9 reward tiles each.
INSERT INTO chest (chest_id, icon_id, m_1_min_count, m_1_max_count, m_2_min_count, m_2_max_count,
                   m_3_min_count, m_3_max_count, m_4_count, m_5_count, p_4_count, p_5_count, a_4_count,
                   a_5_count, reward_food, reward_gem) VALUES
  (1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5),     -- wooden
  (2, 2, 0, 0, 0, 0, 1, 2, 0, 0, 1, 0, 1, 0, 10, 10),   -- silver
  (3, 3, 0, 0, 0, 0, 2, 3, 0, 0, 1, 0, 1, 1, 20, 20),   -- golden
  (4, 4, 0, 0, 0, 0, 2, 2, 0, 0, 2, 1, 1, 1, 30, 50),   -- royal (store)
  (5, 5, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 15, 5);    -- pet's find
INSERT INTO chest (chest_id, icon_id, m_1_min_count, m_1_max_count, m_2_min_count, m_2_max_count,
                   m_3_min_count, m_3_max_count, m_4_count, m_5_count, p_4_count, p_5_count, a_4_count,
                   a_5_count, reward_food, reward_gem)
WITH crowns(crown, m1min, m1max, m2min, m2max, m3min, m3max, m4, food, gem) AS (VALUES
  (1, 1, 2, 0, 1, 0, 0, 0, 5, 0),
  (2, 1, 2, 1, 1, 0, 1, 0, 10, 5),
  (3, 1, 2, 1, 2, 1, 1, 1, 20, 10))
SELECT e.map_id * 10 + c.crown, 10 + c.crown, c.m1min, c.m1max, c.m2min, c.m2max, c.m3min, c.m3max, c.m4, 0,
       0, 0, 0, 0, c.food, c.gem
FROM map_economy e CROSS JOIN crowns c ORDER BY 1;

-- Bonus chests after a dungeon: sequence 1 (maps 1-2) every second run, sequence 2 (maps 3-5) more often.
INSERT INTO chest_sequence (sequence, "index", chest_id) VALUES
  (1, 1, 0), (1, 2, 1), (1, 3, 0), (1, 4, 2),
  (2, 1, 1), (2, 2, 0), (2, 3, 2), (2, 4, 0), (2, 5, 3);

-- The bonus card of a crown chest: how often each outcome comes in one cycle (rarity 1-3 of the dungeon's
-- map, rarity 4-5 of any unlocked map, no card).
INSERT INTO bonus_card_config (chest_id, m_1_count, m_2_count, m_3_count, a_4_count, a_5_count, no_card_count)
WITH crowns(crown, m1, m2, m3, a4, a5, none) AS (VALUES
  (1, 2, 1, 0, 0, 0, 2), (2, 1, 2, 1, 0, 0, 1), (3, 1, 1, 2, 1, 1, 0))
SELECT e.map_id * 10 + c.crown, c.m1, c.m2, c.m3, c.a4, c.a5, c.none
FROM map_economy e CROSS JOIN crowns c ORDER BY 1;

-- Reward rows have the id group * 10 + n (n = 1..9, the order they are paid and shown in).
-- A map's first set pays coins, gems and 30 minutes of launch energy 5; its other two sets pay coins and
-- hatch (or level) the map's pets; the premium sets pay gems and a chest.
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount)
WITH rows(card_set_id, n, type, reference_id, amount) AS (
  SELECT cs.card_set_id, 1, 'Coin', 0, CAST(CASE cs.card_set_id % 10 WHEN 1 THEN 3000 ELSE 5000 END * e.coin_scale AS INTEGER)
  FROM card_set cs JOIN map_economy e USING (map_id)
  UNION ALL
  SELECT cs.card_set_id, 2, 'Gem', 0, 20 FROM card_set cs WHERE cs.map_id > 0 AND cs.card_set_id % 10 = 1
  UNION ALL
  SELECT cs.card_set_id, 3, 'TimesFive', 0, 1800 FROM card_set cs WHERE cs.map_id > 0 AND cs.card_set_id % 10 = 1
  UNION ALL
  SELECT cs.card_set_id, 2, 'Pet', (cs.map_id - 1) * 2 + cs.card_set_id % 10 - 1, 1
  FROM card_set cs WHERE cs.map_id > 0 AND cs.card_set_id % 10 IN (2, 3)
  UNION ALL
  SELECT cs.card_set_id, 1, 'Gem', 0, 100 FROM card_set cs WHERE cs.map_id = 0
  UNION ALL
  SELECT cs.card_set_id, 2, 'Chest', 2 + cs.card_set_id, 1 FROM card_set cs WHERE cs.map_id = 0)
SELECT (1000 + card_set_id) * 10 + n, 1000 + card_set_id, type, reference_id, amount
FROM rows ORDER BY 1;
