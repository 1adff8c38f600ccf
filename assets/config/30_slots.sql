-- The five slot pockets: their reward queues, the pocket order per map, the queues themselves, the map-piece
-- and quest-experience riders, the coins a queue's coin amount pays on each map and the video rewards.

-- Slot s draws, at launch energy 1, from queue 10 + s (not logged in), 20 + s (logged in), 30 + s and
-- 40 + s (the same two while the player holds stacked energy).
INSERT INTO slot_config (slot, no_fb_reward_queue, reward_queue, no_fb_stack_energy_reward_queue, stack_energy_reward_queue)
WITH RECURSIVE slots(slot) AS (SELECT 1 UNION ALL SELECT slot + 1 FROM slots WHERE slot < 5)
SELECT slot, 10 + slot, 20 + slot, 30 + slot, 40 + slot FROM slots;

-- Pocket order per map: the five pockets from left to right show slots 3, 1, 5, 2, 4 on every map, so
-- the richest queues are not side by side.
INSERT INTO slot_index (map_id, slot, "index")
WITH pockets(slot, position) AS (VALUES (1, 2), (2, 4), (3, 1), (4, 5), (5, 3))
SELECT e.map_id, p.slot, p.position FROM map_economy e CROSS JOIN pockets p ORDER BY e.map_id, p.slot;

-- The decks the queues are dealt from. A coin amount is a key of map_slot_reward_coin below; energy, gems,
-- shields and map pieces are multiplied by the launch energy, attacks (attacks), steals (balls) and frenzies
-- (seconds of free balls) are not. Rarity (1-4) is the pocket's look.
CREATE TEMP TABLE slot_deck (deck TEXT, pos INTEGER, type TEXT, amount INTEGER, rarity INTEGER,
                             PRIMARY KEY (deck, pos));
INSERT INTO slot_deck (deck, pos, type, amount, rarity) VALUES
  -- The initial tutorial (queue 1): coins first, then an attack, a steal and a shield to explain.
  ('tutorial', 1, 'Coin', 2, 1), ('tutorial', 2, 'Coin', 3, 2), ('tutorial', 3, 'Energy', 2, 2),
  ('tutorial', 4, 'Coin', 5, 2), ('tutorial', 5, 'Attack', 1, 3), ('tutorial', 6, 'Coin', 2, 1),
  ('tutorial', 7, 'Steal', 3, 3), ('tutorial', 8, 'Coin', 3, 2), ('tutorial', 9, 'Shield', 1, 2),
  ('tutorial', 10, 'Coin', 10, 3), ('tutorial', 11, 'Energy', 5, 3), ('tutorial', 12, 'Coin', 5, 2),
  -- Launch energy 1, not logged in, no stacked energy.
  ('plain', 1, 'Coin', 2, 1), ('plain', 2, 'Energy', 2, 2), ('plain', 3, 'Coin', 1, 1),
  ('plain', 4, 'Coin', 3, 2), ('plain', 5, 'Steal', 3, 3), ('plain', 6, 'Coin', 2, 1),
  ('plain', 7, 'Shield', 1, 2), ('plain', 8, 'Coin', 5, 2), ('plain', 9, 'Coin', 1, 1),
  ('plain', 10, 'Attack', 1, 3), ('plain', 11, 'Energy', 5, 3), ('plain', 12, 'Coin', 2, 1),
  ('plain', 13, 'Gem', 2, 3), ('plain', 14, 'Coin', 10, 3), ('plain', 15, 'Frenzy', 10, 4),
  ('plain', 16, 'Coin', 3, 2),
  -- Logged in: larger coin amounts.
  ('fb', 1, 'Coin', 2, 1), ('fb', 2, 'Energy', 2, 2), ('fb', 3, 'Coin', 2, 1),
  ('fb', 4, 'Coin', 3, 2), ('fb', 5, 'Steal', 3, 3), ('fb', 6, 'Coin', 3, 2),
  ('fb', 7, 'Shield', 1, 2), ('fb', 8, 'Coin', 5, 2), ('fb', 9, 'Coin', 2, 1),
  ('fb', 10, 'Attack', 1, 3), ('fb', 11, 'Energy', 5, 3), ('fb', 12, 'Coin', 3, 2),
  ('fb', 13, 'Gem', 2, 3), ('fb', 14, 'Coin', 20, 4), ('fb', 15, 'Frenzy', 10, 4),
  ('fb', 16, 'Coin', 5, 2),
  -- Stacked energy, not logged in: coins in place of energy.
  ('stack', 1, 'Coin', 2, 1), ('stack', 2, 'Coin', 3, 2), ('stack', 3, 'Coin', 1, 1),
  ('stack', 4, 'Coin', 3, 2), ('stack', 5, 'Steal', 3, 3), ('stack', 6, 'Coin', 2, 1),
  ('stack', 7, 'Shield', 1, 2), ('stack', 8, 'Coin', 5, 2), ('stack', 9, 'Coin', 1, 1),
  ('stack', 10, 'Attack', 1, 3), ('stack', 11, 'Coin', 5, 2), ('stack', 12, 'Coin', 2, 1),
  ('stack', 13, 'Gem', 2, 3), ('stack', 14, 'Coin', 10, 3), ('stack', 15, 'Frenzy', 10, 4),
  ('stack', 16, 'Coin', 3, 2),
  -- Stacked energy, logged in.
  ('fb_stack', 1, 'Coin', 2, 1), ('fb_stack', 2, 'Coin', 3, 2), ('fb_stack', 3, 'Coin', 2, 1),
  ('fb_stack', 4, 'Coin', 3, 2), ('fb_stack', 5, 'Steal', 3, 3), ('fb_stack', 6, 'Coin', 3, 2),
  ('fb_stack', 7, 'Shield', 1, 2), ('fb_stack', 8, 'Coin', 5, 2), ('fb_stack', 9, 'Coin', 2, 1),
  ('fb_stack', 10, 'Attack', 1, 3), ('fb_stack', 11, 'Coin', 5, 2), ('fb_stack', 12, 'Coin', 3, 2),
  ('fb_stack', 13, 'Gem', 2, 3), ('fb_stack', 14, 'Coin', 20, 4), ('fb_stack', 15, 'Frenzy', 10, 4),
  ('fb_stack', 16, 'Coin', 5, 2),
  -- Launch energy 2 (queue 2), shared by all slots.
  ('double', 1, 'Coin', 2, 1), ('double', 2, 'Coin', 3, 2), ('double', 3, 'Energy', 2, 2),
  ('double', 4, 'Coin', 5, 2), ('double', 5, 'Steal', 3, 3), ('double', 6, 'Coin', 2, 1),
  ('double', 7, 'Shield', 1, 2), ('double', 8, 'Coin', 10, 3), ('double', 9, 'Coin', 3, 2),
  ('double', 10, 'Attack', 1, 3), ('double', 11, 'Coin', 5, 2), ('double', 12, 'Gem', 2, 3),
  ('double', 13, 'Coin', 20, 4), ('double', 14, 'Frenzy', 10, 4),
  -- Launch energy 3 and more (queue 3), shared by all slots.
  ('triple', 1, 'Coin', 3, 2), ('triple', 2, 'Coin', 5, 2), ('triple', 3, 'Energy', 2, 2),
  ('triple', 4, 'Coin', 10, 3), ('triple', 5, 'Steal', 3, 3), ('triple', 6, 'Coin', 3, 2),
  ('triple', 7, 'Shield', 1, 2), ('triple', 8, 'Coin', 5, 2), ('triple', 9, 'Attack', 1, 3),
  ('triple', 10, 'Coin', 20, 4), ('triple', 11, 'Gem', 2, 3), ('triple', 12, 'Frenzy', 15, 4),
  -- Bought queues: the lucky streak of the coin packs (101) and of the starter and map packs (102).
  ('lucky', 1, 'Coin', 10, 3), ('lucky', 2, 'Coin', 5, 2), ('lucky', 3, 'Coin', 20, 4),
  ('lucky', 4, 'Energy', 5, 3), ('lucky', 5, 'Coin', 10, 3), ('lucky', 6, 'Frenzy', 15, 4),
  ('lucky', 7, 'Coin', 20, 4), ('lucky', 8, 'Gem', 5, 4), ('lucky', 9, 'Coin', 10, 3),
  ('lucky', 10, 'Coin', 20, 4),
  ('jackpot', 1, 'Coin', 20, 4), ('jackpot', 2, 'Frenzy', 20, 4), ('jackpot', 3, 'Coin', 10, 3),
  ('jackpot', 4, 'Gem', 5, 4), ('jackpot', 5, 'Coin', 20, 4), ('jackpot', 6, 'Steal', 3, 3),
  ('jackpot', 7, 'Coin', 10, 3), ('jackpot', 8, 'Energy', 10, 4), ('jackpot', 9, 'Coin', 20, 4),
  ('jackpot', 10, 'Attack', 1, 3), ('jackpot', 11, 'Coin', 20, 4), ('jackpot', 12, 'Frenzy', 20, 4),
  ('jackpot', 13, 'Coin', 10, 3), ('jackpot', 14, 'Gem', 5, 4), ('jackpot', 15, 'Coin', 20, 4);

-- Which deck makes which queue, and by how many positions the five slots of a series are turned against
-- each other (so neighbouring pockets do not show the same reward).
CREATE TEMP TABLE slot_queue_plan (reward_queue INTEGER PRIMARY KEY, deck TEXT, shift INTEGER);
INSERT INTO slot_queue_plan (reward_queue, deck, shift) VALUES
  (1, 'tutorial', 0), (2, 'double', 0), (3, 'triple', 0), (101, 'lucky', 0), (102, 'jackpot', 0);
INSERT INTO slot_queue_plan (reward_queue, deck, shift)
WITH RECURSIVE slots(slot) AS (SELECT 1 UNION ALL SELECT slot + 1 FROM slots WHERE slot < 5),
     series(base, deck) AS (VALUES (10, 'plain'), (20, 'fb'), (30, 'stack'), (40, 'fb_stack'))
SELECT base + slot, deck, 3 * (slot - 1) FROM series CROSS JOIN slots;

INSERT INTO slot_reward_queue (reward_queue, "index", slot_reward_type, reward_amount, rarity)
WITH size(deck, n) AS (SELECT deck, count(*) FROM slot_deck GROUP BY deck)
SELECT q.reward_queue, d.pos, s.type, s.amount, s.rarity
FROM slot_queue_plan q JOIN size USING (deck) JOIN slot_deck d ON d.deck = q.deck
JOIN slot_deck s ON s.deck = q.deck AND s.pos = (d.pos - 1 + q.shift) % size.n + 1
ORDER BY q.reward_queue, d.pos;

-- The map-piece rider: after this many counted slot refills a slot carries this many map pieces
-- (multiplied by the launch energy when paid). Riders start once map 2 has shown its piece requirement.
INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount) VALUES
  (1, 15, 4, 1), (2, 20, 4, 1), (3, 25, 4, 1), (4, 20, 4, 1), (5, 30, 4, 2), (6, 25, 4, 1);

-- What a queue's coin amount pays on each map (before the launch energy and the coin multiplier).
INSERT INTO map_slot_reward_coin (map_id, reward_amount, final_reward_amount)
WITH amounts(amount) AS (VALUES (1), (2), (3), (5), (10), (20))
SELECT e.map_id, a.amount, CAST(40 * a.amount * e.coin_scale AS INTEGER)
FROM map_economy e CROSS JOIN amounts a ORDER BY e.map_id, a.amount;

-- Only row 1 is read: it seeds the player's quest-experience countdown.
INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count, rarity) VALUES (1, 30, 1);

-- After an energy video the next pocket pays this instead of its own reward, by the pocket's rarity; every
-- fifth video of the day pays gems. Rows for every watch count of both daily limits.
INSERT INTO video_slot_reward (watch_count, rarity, slot_reward_type, reward_amount)
WITH RECURSIVE watches(n) AS (
       SELECT 1 UNION ALL SELECT n + 1 FROM watches
       WHERE n < (SELECT max("value") FROM general_config
                  WHERE "key" IN ('VideoButtonWatchCount', 'PaidVideoButtonWatchCount'))),
     by_rarity(rarity, type, amount) AS (VALUES (1, 'Coin', 3), (2, 'Coin', 5), (3, 'Energy', 5), (4, 'Coin', 20))
SELECT w.n, r.rarity,
       CASE WHEN w.n % 5 = 0 THEN 'Gem' ELSE r.type END,
       CASE WHEN w.n % 5 = 0 THEN 2 + r.rarity ELSE r.amount END
FROM watches w CROSS JOIN by_rarity r ORDER BY w.n, r.rarity;
