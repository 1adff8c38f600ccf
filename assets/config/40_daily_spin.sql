-- The daily spin: pocket coins by the number of unlocked maps (the jackpot is pocket 3), the order of the
-- three obstacle layouts, the jackpot levels (one level up per day) and the cycle of bonus rewards.

-- Pocket coins for n unlocked maps: map n's coin scale times the pocket's base.
INSERT INTO daily_spin_slot_config (unlock_map_count, slot_1_coin, slot_2_coin, slot_3_coin, slot_4_coin, slot_5_coin)
SELECT map_id, CAST(300 * coin_scale AS INTEGER), CAST(600 * coin_scale AS INTEGER),
       CAST(1500 * coin_scale AS INTEGER), CAST(600 * coin_scale AS INTEGER), CAST(300 * coin_scale AS INTEGER)
FROM map_economy ORDER BY map_id;

INSERT INTO daily_spin_force_sequence ("index", "group") VALUES (1, 1), (2, 2), (3, 1), (4, 3), (5, 2), (6, 3);

-- The jackpot starts at pocket 3's coins times the multiplier and grows while a ball is in play.
INSERT INTO daily_spin_jackpot_config ("index", multiplier, add_coin_per_second) VALUES
  (1, 1, 10), (2, 1.5, 15), (3, 2, 20), (4, 3, 30), (5, 5, 50);

-- Bonus bumper rewards in turn; a "Card" row draws one card of that rarity from any unlocked map or the
-- premium sets.
INSERT INTO daily_spin_bonus_reward ("index", reward_type, reward_reference_id, reward_amount) VALUES
  (1, 'Coin', 0, 500),
  (2, 'DailySpinEnergy', 0, 1),
  (3, 'Gem', 0, 5),
  (4, 'Card', 3, 1),
  (5, 'Energy', 0, 10),
  (6, 'Coin', 0, 1500),
  (7, 'Food', 0, 10),
  (8, 'Card', 4, 1);
