-- Quests: event 1 is the quest the player gets at the first start (type 2, the one the map screen shows);
-- event 2 stands for the second quest slot (type 1). Durations in seconds.
INSERT INTO server_event (event_id, event_type, duration) VALUES (1, 2, 604800), (2, 1, 259200);

-- Tasks by display group (1-4): the experience an action earns. Only an event's first task of a type counts.
INSERT INTO quest_task (event_id, quest_task_group, quest_task_type, earn_exp) VALUES
  (1, 1, 'AttackSuccess', 10), (1, 1, 'AttackFail', 5),
  (1, 2, 'StealPerfect', 10), (1, 2, 'StealNotPerfect', 5),
  (1, 3, 'Dungeon3Star', 20), (1, 3, 'DungeonNon3Star', 10),
  (1, 4, 'UpgradeRepair', 5), (1, 4, 'Frenzy', 10),
  (2, 1, 'Shield', 5), (2, 2, 'UpgradeRepair', 5);

-- Quest levels: the experience each needs and its reward (chests and pets by id).
INSERT INTO quest_reward (event_id, "level", require_exp, reward_type, reward_reference_id, reward_amount) VALUES
  (1, 1, 50, 'Coin', 0, 3000),
  (1, 2, 80, 'Gem', 0, 10),
  (1, 3, 120, 'Chest', 1, 1),
  (1, 4, 160, 'Food', 0, 20),
  (1, 5, 200, 'Energy', 0, 30),
  (1, 6, 250, 'Chest', 2, 1),
  (1, 7, 300, 'Gem', 0, 30),
  (1, 8, 400, 'Coin', 0, 20000),
  (1, 9, 500, 'Chest', 3, 1),
  (1, 10, 600, 'Pet', 1, 1),
  (2, 1, 50, 'Coin', 0, 2000),
  (2, 2, 100, 'Gem', 0, 10),
  (2, 3, 150, 'Chest', 1, 1);
