-- The simulated players: who they are and their boards, the scripted order of the player's attack targets,
-- the first steal targets, the value types of later steal targets and their coins per map.

INSERT INTO fake_player (player_id, name, map_id, icon) VALUES
  (1, 'Aldric', 1, 'player_icon_1'), (2, 'Brienne', 1, 'player_icon_2'), (3, 'Corwin', 1, 'player_icon_3'),
  (4, 'Dagny', 1, 'player_icon_4'), (5, 'Evander', 1, 'player_icon_5'), (6, 'Freya', 1, 'player_icon_6'),
  (7, 'Gideon', 2, 'player_icon_7'), (8, 'Hilde', 2, 'player_icon_8'), (9, 'Ivo', 2, 'player_icon_9'),
  (10, 'Jorun', 2, 'player_icon_10'), (11, 'Kestrel', 3, 'player_icon_11'), (12, 'Lioba', 3, 'player_icon_12'),
  (13, 'Magnus', 3, 'player_icon_13'), (14, 'Nerys', 3, 'player_icon_14'), (15, 'Osric', 4, 'player_icon_15'),
  (16, 'Perrin', 4, 'player_icon_16'), (17, 'Quilla', 4, 'player_icon_17'), (18, 'Rowan', 5, 'player_icon_18'),
  (19, 'Sigrun', 5, 'player_icon_19'), (20, 'Tamsin', 5, 'player_icon_20');

-- Boards: every building of the player's map at a level between 1 and its top level, varied by player and
-- building; the dungeon building at 1 + the player's id mod 4.
INSERT INTO fake_player_node_level (player_id, node_id, "level")
WITH top(node_id, max_level) AS (SELECT node_id, max("level") FROM node_level GROUP BY node_id)
SELECT fp.player_id, n.node_id,
       CASE WHEN n."order" = 9 THEN min(t.max_level, 1 + fp.player_id % 4)
            ELSE min(t.max_level, 2 + (fp.player_id + n."order") % 4) END
FROM fake_player fp JOIN node n ON n.map_id = fp.map_id JOIN top t USING (node_id)
ORDER BY fp.player_id, n.node_id;

-- The player's attacks, in order (the first ones on map-1 players); the target's board shows this many
-- attackable buildings damaged already.
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES
  (1, 2, 1, 0), (2, 5, 1, 1), (3, 3, 0, 0), (4, 7, 1, 1), (5, 1, 1, 2),
  (6, 8, 0, 1), (7, 4, 1, 0), (8, 11, 1, 2), (9, 6, 1, 1), (10, 9, 0, 0);

-- The first three steal targets and the coins they hold (not logged in / logged in).
INSERT INTO fake_player_init_steal_queue ("index", player_id, no_fb_steal_min_coin, no_fb_steal_max_coin,
                                          steal_min_coin, steal_max_coin) VALUES
  (1, 3, 1500, 2500, 2500, 3500),
  (2, 6, 2500, 4000, 3500, 5000),
  (3, 1, 4000, 6000, 5000, 8000);

-- Later steal targets, in a loop: value type 1 poor, 2 average, 3 rich.
INSERT INTO fake_player_steal_queue ("index", steal_value_type) VALUES (1, 1), (2, 1), (3, 2), (4, 1), (5, 3);

-- Coins a steal target holds by its map and value type (map 1's range times the map's steal scale).
INSERT INTO steal_value_config (steal_value_type, map_id, steal_min_coin, steal_max_coin)
WITH ranges(steal_value_type, low, high) AS (VALUES (1, 800, 2000), (2, 2000, 4000), (3, 5000, 10000))
SELECT r.steal_value_type, e.map_id, CAST(r.low * e.steal_scale AS INTEGER), CAST(r.high * e.steal_scale AS INTEGER)
FROM map_economy e CROSS JOIN ranges r ORDER BY e.map_id, r.steal_value_type;
