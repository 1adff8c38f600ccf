-- The first map with its buildings and their levels (a starting set; the full content comes with the game
-- data). Building 104 is the map's dungeon building: its levels unlock by map experience.
INSERT INTO map (map_id, require_map_id, require_map_piece_count, max_damaged_node_count, steal_node_count,
                 attack_success_earn_coin, attack_fail_earn_coin, stolen_base_coin, stolen_portion,
                 watch_video_earn_coin, paid_watch_video_earn_coin, event_id) VALUES
  (1, 0, 3, 3, 3, 500, 100, 1000, 0.1, 200, 400, 0);

INSERT INTO node (node_id, map_id, "order", trigger_hit_count, can_attack, init_need_repair, steal_weight) VALUES
  (101, 1, 1, 3, 1, 0, 40),
  (102, 1, 2, 3, 1, 1, 30),
  (103, 1, 3, 4, 1, 0, 30),
  (104, 1, 4, 10, 0, 0, 0);

INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 10, 100, 'Normal'),
  (101, 2, 'Coin', 500, 10, 20, 200, 'Normal'),
  (101, 3, 'Coin', 1500, 20, 40, 400, 'Normal'),
  (102, 1, '', 0, 0, 10, 100, 'Normal'),
  (102, 2, 'Coin', 600, 10, 20, 200, 'Normal'),
  (102, 3, 'Gem', 20, 30, 60, 600, 'Premium'),
  (103, 1, '', 0, 0, 10, 100, 'Normal'),
  (103, 2, 'Coin', 800, 15, 25, 250, 'Normal'),
  (104, 1, 'MapExp', 0, 0, 0, 0, 'Dungeon'),
  (104, 2, 'MapExp', 40, 0, 0, 0, 'Dungeon');
