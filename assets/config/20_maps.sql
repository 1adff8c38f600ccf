-- The five maps, their buildings with every level's price, experience and reward, the dungeons and the gem
-- price of missing map pieces.
--
-- Coins scale from map to map by one factor, map_economy.coin_scale: building prices and payouts, repairs,
-- frenzy coins, attack and video coins here, and the slot, steal, daily-spin, pet and store coins of the
-- later files (the seed files run in file-name order on one connection, so they all read this table; it is
-- a temporary table and does not ship). Building prices grow by price_growth on top, so every map takes
-- longer than the one before (map 1 a few hours, all five about two weeks of play). steal_scale sizes the
-- coins of steal targets by their map: the player also robs targets up to two maps ahead.
CREATE TEMP TABLE map_economy (map_id INTEGER PRIMARY KEY, coin_scale REAL NOT NULL, price_growth REAL NOT NULL,
                               steal_scale REAL NOT NULL);
INSERT INTO map_economy (map_id, coin_scale, price_growth, steal_scale) VALUES
  (1, 1, 1, 1), (2, 2.5, 2, 2), (3, 6, 2.5, 4), (4, 15, 3, 7), (5, 35, 3.5, 12);

-- Map n opens when map n-1 is complete and the player holds its map pieces. Map 1's damaged-building cap
-- limits the pending attacks on every map. Coins below are for map 1 and scaled for the others.
INSERT INTO map (map_id, require_map_id, require_map_piece_count, max_damaged_node_count, steal_node_count,
                 attack_success_earn_coin, attack_fail_earn_coin, stolen_base_coin, stolen_portion,
                 watch_video_earn_coin, paid_watch_video_earn_coin, event_id)
WITH pieces(map_id, require_map_piece_count) AS (VALUES (1, 0), (2, 3), (3, 5), (4, 8), (5, 0))
SELECT e.map_id, e.map_id - 1, p.require_map_piece_count,
       3,                                  -- damaged buildings plus pending attacks stay below this
       3,                                  -- buildings of a steal board that carry their steal weight
       CAST(800 * e.coin_scale AS INTEGER),   -- the player's attack hits
       CAST(200 * e.coin_scale AS INTEGER),   -- the player's attack fails
       CAST(2000 * e.coin_scale AS INTEGER),  -- a simulated robbery needs at least these coins ...
       0.1,                                -- ... and takes this share of them
       CAST(300 * e.coin_scale AS INTEGER),   -- upgrade-panel video, never paid
       CAST(600 * e.coin_scale AS INTEGER),   -- the same for a paying player
       0
FROM map_economy e JOIN pieces p USING (map_id)
ORDER BY e.map_id;

-- Buildings m*100 + k: eight ordinary buildings (k = 1..8) and the dungeon building (k = 9). Building 102
-- is the one a pending attack on map 1 damages first.
--   trigger: hits per payout; base_price: coins of level 2 on map 1; steal_weight: share in a steal.
CREATE TEMP TABLE building_plan (k INTEGER PRIMARY KEY, trigger INTEGER, base_price INTEGER, steal_weight INTEGER);
INSERT INTO building_plan (k, trigger, base_price, steal_weight) VALUES
  (1, 1, 150, 10), (2, 2, 500, 15), (3, 1, 700, 20), (4, 3, 900, 25),
  (5, 2, 1200, 30), (6, 1, 1500, 35), (7, 3, 1800, 40), (8, 2, 2400, 50);

-- Ordinary levels 1..5: the factor on base_price and the map experience the level is worth. premium_level:
-- a level priced in gems instead (gem_per_map x the map number) and shown with its premium look.
CREATE TEMP TABLE level_plan (level INTEGER PRIMARY KEY, price_factor INTEGER, exp INTEGER);
INSERT INTO level_plan (level, price_factor, exp) VALUES (1, 0, 0), (2, 1, 10), (3, 2, 20), (4, 4, 30), (5, 8, 40);
CREATE TEMP TABLE premium_level (k INTEGER, level INTEGER, gem_per_map INTEGER);
INSERT INTO premium_level (k, level, gem_per_map) VALUES (8, 5, 20);

-- Dungeon buildings: hits that make the dungeon ready, rising with the map.
CREATE TEMP TABLE dungeon_plan (map_id INTEGER PRIMARY KEY, trigger INTEGER);
INSERT INTO dungeon_plan (map_id, trigger) VALUES (1, 30), (2, 40), (3, 50), (4, 60), (5, 70);

INSERT INTO node (node_id, map_id, "order", trigger_hit_count, can_attack, init_need_repair, steal_weight)
SELECT e.map_id * 100 + b.k, e.map_id, b.k, b.trigger, 1, 0, b.steal_weight
FROM map_economy e CROSS JOIN building_plan b
UNION ALL
SELECT d.map_id * 100 + 9, d.map_id, 9, d.trigger, 0, 0, 0 FROM dungeon_plan d
ORDER BY 1;

-- Ordinary levels: level 1 is free, levels 2..5 cost coins (building 8's top level gems). A repair costs
-- half the base price times the level; a frenzy ball collects 5 coins per level on map 1.
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type)
SELECT e.map_id * 100 + b.k, l.level,
       CASE WHEN l.level = 1 THEN '' WHEN p.k IS NOT NULL THEN 'Gem' ELSE 'Coin' END,
       CASE WHEN l.level = 1 THEN 0
            WHEN p.k IS NOT NULL THEN p.gem_per_map * e.map_id
            ELSE CAST(ROUND(b.base_price * l.price_factor * e.coin_scale * e.price_growth / 10.0) * 10 AS INTEGER) END,
       l.exp,
       CAST(5 * l.level * e.coin_scale AS INTEGER),
       CAST(ROUND(b.base_price * l.level * e.coin_scale / 20.0) * 10 AS INTEGER),
       CASE WHEN p.k IS NOT NULL THEN 'Premium' ELSE 'Normal' END
FROM map_economy e CROSS JOIN building_plan b CROSS JOIN level_plan l
LEFT JOIN premium_level p ON p.k = b.k AND p.level = l.level
ORDER BY e.map_id, b.k, l.level;

-- Dungeon levels 1..4 follow the map's available experience: open at 0, then a third, two thirds and all
-- of the map's ordinary experience (the map is complete at level 4). They are worth no experience.
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type)
WITH RECURSIVE levels(level) AS (SELECT 1 UNION ALL SELECT level + 1 FROM levels WHERE level < 4),
     total(map_id, exp) AS (
       SELECT n.map_id, sum(nl.unlock_exp) FROM node_level nl JOIN node n USING (node_id) GROUP BY n.map_id)
SELECT t.map_id * 100 + 9, l.level, 'MapExp', t.exp * (l.level - 1) / 3, 0,
       CAST(10 * e.coin_scale AS INTEGER), 0, 'Dungeon'
FROM total t JOIN map_economy e USING (map_id) CROSS JOIN levels l
ORDER BY t.map_id, l.level;

-- Rewards: an ordinary building pays 5 + 5 x level coins per hit of its trigger count on map 1 (before the
-- launch energy and the coin multiplier); the dungeon building pays nothing (it opens the dungeon).
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight)
SELECT nl.node_id, nl.level,
       CASE nl.display_type WHEN 'Dungeon' THEN 'Dungeon' ELSE 'Coin' END,
       CASE nl.display_type WHEN 'Dungeon' THEN 0
            ELSE CAST(n.trigger_hit_count * (5 + 5 * nl.level) * e.coin_scale AS INTEGER) END,
       1
FROM node_level nl JOIN node n USING (node_id) JOIN map_economy e USING (map_id)
ORDER BY nl.node_level_id;

-- The building kinds of map 1 (assets/boards/map1.json) that pay otherwise than per counted hit: building
-- 102 is the coin multiplier, whose every level raises the coin multiplier of the rest of the ball's turn
-- (by 0.3 per level: x1.3 at level 1, x2.5 at level 5) instead of paying coins. The collectibles of the
-- spawn building (103) and the coins the jester (108) drops are seldom collected, so each pays three and
-- two times the building's reward; the blade (101) pays its reward at every full turn of a spin.
UPDATE node_reward SET node_reward_type = 'CoinMultiplier', reward_amount = ROUND(0.3 * "level", 1)
WHERE node_id = 102;
UPDATE node_reward SET reward_amount = 3 * reward_amount WHERE node_id = 103;
UPDATE node_reward SET reward_amount = 2 * reward_amount WHERE node_id = 108;

-- Dungeon levels 1..3 (the dungeon building's level - 1). The crowns are reached at two thirds, one third
-- and no boss hit points left; map 1's level 1, a player's first fight, gives its first crown at five
-- sixths (10 of its 60 hit points) and its second at five twelfths. The crown chests are m*10 + crowns
-- (50_collection.sql). Maps 1 and 2 add a bonus chest from sequence 1, the later maps from sequence 2.
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, reward_1_hp, reward_2_hp, reward_3_hp,
                            reward_1_chest_id, reward_2_chest_id, reward_3_chest_id, dungeon_duration,
                            bonus_chest_sequence)
WITH RECURSIVE levels(level) AS (SELECT 1 UNION ALL SELECT level + 1 FROM levels WHERE level < 3),
     hp(map_id, level, total) AS (SELECT e.map_id, l.level, 30 + 10 * e.map_id + 20 * l.level
                                  FROM map_economy e CROSS JOIN levels l)
SELECT map_id * 10 + level, map_id, level, total,
       CASE WHEN map_id = 1 AND level = 1 THEN total * 5 / 6 ELSE total * 2 / 3 END,
       CASE WHEN map_id = 1 AND level = 1 THEN total * 5 / 12 ELSE total / 3 END, 0,
       map_id * 10 + 1, map_id * 10 + 2, map_id * 10 + 3,
       45 + 15 * level,
       CASE WHEN map_id <= 2 THEN 1 ELSE 2 END
FROM hp ORDER BY map_id, level;

-- Gems per missing map piece: the first 3 at 10, the next 5 at 15, any more at 20.
INSERT INTO map_piece_gem_config (gem_per_map_piece, remain_amount) VALUES (10, 3), (15, 5), (20, 10);
