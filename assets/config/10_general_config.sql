-- The game's numeric settings: one row per key (every key exactly once). Times are in seconds.
INSERT INTO general_config ("key", "value") VALUES
  -- A new player.
  ('InitialCoin', 1000),
  ('InitialGem', 50),
  ('InitialEnergy', 50),
  ('InitialFood', 0),
  -- Energy: the cap before pet skills, one energy every 5 minutes.
  ('TotalEnergy', 50),
  ('EnergyRechargeTime', 300),
  ('EnergyRechargeAmount', 1),
  ('FBLoginEarnEnergy', 50),
  -- Map screen hints and buttons.
  ('UpgradeHintStarCount', 5),
  ('ShowVideoButtonEnergyLessThan', 5),
  -- Hits the first dungeon starts with (below the trigger count of map 1's dungeon building).
  ('InitialDungeonHitCount', 15),
  ('MaxShieldCount', 3),
  -- Simulated players: an attack every 30 minutes while playing, one per hour away, a robbery every 2 hours.
  ('FakePlayerOnlineAttackInterval', 1800),
  ('FakePlayerOfflineAttackInterval', 3600),
  ('FakePlayerStealInterval', 7200),
  -- Rewarded videos per day (never paid / paid).
  ('VideoButtonWatchCount', 5),
  ('PaidVideoButtonWatchCount', 10),
  -- The steal target is drawn again after 20 shots at 10 energy or less, or after 3 videos.
  ('ChangeStealRemainEnergy', 10),
  ('ChangeStealShootCount', 20),
  ('VideoChangeStealWatchCount', 3),
  ('ChangeStealValueType', 1),
  -- Card draws per cycle of each rarity; one draw of every cycle comes from the low-rate group.
  ('Rarity1LowRateGroupIndexCount', 5),
  ('Rarity2LowRateGroupIndexCount', 5),
  ('Rarity3LowRateGroupIndexCount', 8),
  ('Rarity4LowRateGroupIndexCount', 10),
  ('Rarity5LowRateGroupIndexCount', 12),
  -- Daily spin: free spins per day, the bought board's multiplier and the spins a purchase gives.
  ('DailySpinCount', 3),
  ('DailySpinIAPMultiplier', 5),
  ('DailySpinIAPEnergyCount', 3);
