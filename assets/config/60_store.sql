-- The store: products and their reward groups, richer coin packs on later maps, the timed packs, the
-- daily deals and the coin prices of card deals.

-- Products by section (id / 100): coins 1, gems 2, energy 3, chests 4, no-energy offer 5, packs 6,
-- follow-up packs 7, the bought daily spin 8. Product p grants reward group 2000 + p. IAP prices are US
-- dollars. A bought queue (101, 102 in 30_slots.sql) fills the next slot refills; a steal change of value
-- type 3 (a rich target) comes after that many shots.
INSERT INTO store_product (store_product_id, store_type, is_consumable, "order", reward_group, purchase_type,
                           purchase_cost, sku, iap_slot_reward_queue, change_steal_remain_shoot_count,
                           change_steal_value_type, original_cost_sku, cost_discount) VALUES
  (101, 'Coin', 1, 1, 2101, 'IAP', 0.99, 'quorvell.coin.1', 0, 0, 0, '', ''),
  (102, 'Coin', 1, 2, 2102, 'IAP', 4.99, 'quorvell.coin.2', 0, 0, 0, '', ''),
  (103, 'Coin', 1, 3, 2103, 'IAP', 9.99, 'quorvell.coin.3', 101, 5, 3, '', ''),
  (104, 'Coin', 1, 4, 2104, 'IAP', 19.99, 'quorvell.coin.4', 101, 0, 3, '', ''),
  (201, 'Gem', 1, 1, 2201, 'IAP', 0.99, 'quorvell.gem.1', 0, 0, 0, '', ''),
  (202, 'Gem', 1, 2, 2202, 'IAP', 4.99, 'quorvell.gem.2', 0, 0, 0, '', ''),
  (203, 'Gem', 1, 3, 2203, 'IAP', 9.99, 'quorvell.gem.3', 0, 0, 0, '', ''),
  (204, 'Gem', 1, 4, 2204, 'IAP', 19.99, 'quorvell.gem.4', 0, 0, 0, '', ''),
  (301, 'Energy', 1, 1, 2301, 'Gem', 20, 'quorvell.energy.1', 0, 0, 0, '', ''),
  (302, 'Energy', 1, 2, 2302, 'Gem', 50, 'quorvell.energy.2', 0, 0, 0, '', ''),
  (303, 'Energy', 1, 3, 2303, 'Gem', 120, 'quorvell.energy.3', 0, 0, 0, '', ''),
  (401, 'Chest', 1, 1, 2401, 'Gem', 10, 'quorvell.chest.1', 0, 0, 0, '', ''),
  (402, 'Chest', 1, 2, 2402, 'Gem', 30, 'quorvell.chest.2', 0, 0, 0, '', ''),
  (403, 'Chest', 1, 3, 2403, 'Gem', 80, 'quorvell.chest.3', 0, 0, 0, '', ''),
  (451, 'ChestSpecial', 1, 1, 2451, 'IAP', 2.99, 'quorvell.chest.royal', 0, 0, 0, '', ''),
  (501, 'NoEnergy', 1, 1, 2501, 'IAP', 1.99, 'quorvell.refill', 0, 0, 0, '', ''),
  (601, 'BundlePack', 1, 1, 2601, 'IAP', 1.99, 'quorvell.pack.starter', 102, 0, 3, 'quorvell.coin.3', '80% OFF'),
  (602, 'BundlePack', 1, 2, 2602, 'IAP', 4.99, 'quorvell.pack.superstarter', 102, 0, 3, 'quorvell.gem.3', '50% OFF'),
  (611, 'BundlePack', 1, 3, 2611, 'IAP', 2.99, 'quorvell.pack.map2', 102, 0, 0, 'quorvell.coin.3', '70% OFF'),
  (612, 'BundlePack', 1, 4, 2612, 'IAP', 4.99, 'quorvell.pack.map3', 102, 0, 0, 'quorvell.coin.4', '75% OFF'),
  (613, 'BundlePack', 1, 5, 2613, 'IAP', 9.99, 'quorvell.pack.map4', 102, 5, 3, 'quorvell.gem.4', '50% OFF'),
  (614, 'BundlePack', 1, 6, 2614, 'IAP', 19.99, 'quorvell.pack.map5', 102, 5, 3, 'quorvell.pack.map5.value', '60% OFF'),
  (701, 'FollowUpPack', 1, 1, 2701, 'IAP', 2.99, 'quorvell.followup.thanks', 101, 0, 0, 'quorvell.coin.3', '70% OFF'),
  (702, 'FollowUpPack', 1, 2, 2702, 'IAP', 0.99, 'quorvell.followup.lastchance', 0, 0, 0, 'quorvell.coin.2', '80% OFF'),
  -- The value of the volcano pack's contents, which 614 shows as its original price; nothing offers it.
  (703, 'FollowUpPack', 1, 3, 2703, 'IAP', 49.99, 'quorvell.pack.map5.value', 0, 0, 0, 'quorvell.pack.map5.value', ''),
  (801, 'DailySpinIAP', 1, 1, 2801, 'IAP', 0.99, 'quorvell.dailyspin', 0, 0, 0, '', '');

-- Reward rows (id = group * 10 + n). A currency product's first row is its own currency; a chest product's
-- group is that chest alone. Coins are for map 1; the coin products grow with the maps (below).
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount)
WITH rows(store_product_id, n, type, reference_id, amount) AS (VALUES
  (101, 1, 'Coin', 0, 5000), (102, 1, 'Coin', 0, 30000), (103, 1, 'Coin', 0, 70000), (104, 1, 'Coin', 0, 160000),
  (201, 1, 'Gem', 0, 60), (202, 1, 'Gem', 0, 350), (203, 1, 'Gem', 0, 800), (204, 1, 'Gem', 0, 1800),
  (301, 1, 'Energy', 0, 50), (302, 1, 'Energy', 0, 150), (303, 1, 'Energy', 0, 400),
  (401, 1, 'Chest', 1, 1), (402, 1, 'Chest', 2, 1), (403, 1, 'Chest', 3, 1), (451, 1, 'Chest', 4, 1),
  (501, 1, 'Energy', 0, 100), (501, 2, 'TimesFive', 0, 900),
  (601, 1, 'Coin', 0, 20000), (601, 2, 'Gem', 0, 100), (601, 3, 'Energy', 0, 50), (601, 4, 'TimesFiveAndTen', 0, 3600),
  (602, 1, 'Coin', 0, 60000), (602, 2, 'Gem', 0, 300), (602, 3, 'Chest', 4, 1), (602, 4, 'TimesFiveAndTen', 0, 7200),
  (701, 1, 'Coin', 0, 30000), (701, 2, 'Gem', 0, 150), (701, 3, 'Food', 0, 50),
  (702, 1, 'Coin', 0, 10000), (702, 2, 'Gem', 0, 50),
  (703, 1, 'Coin', 0, 30000), (703, 2, 'Gem', 0, 1000),
  (801, 1, 'IapDailySpinEnergy', 0, 3))
SELECT (2000 + store_product_id) * 10 + n, 2000 + store_product_id, type, reference_id, amount
FROM rows ORDER BY 1;

-- Map packs 611-614 (maps 2-5): coins of their map, gems, a golden chest and an hour of launch energy 5.
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount)
WITH packs(store_product_id, map_id, coin, gem) AS (VALUES
  (611, 2, 15000, 150), (612, 3, 20000, 250), (613, 4, 25000, 500), (614, 5, 30000, 1000)),
     rows(store_product_id, n, type, reference_id, amount) AS (
  SELECT p.store_product_id, 1, 'Coin', 0, CAST(p.coin * e.coin_scale AS INTEGER)
  FROM packs p JOIN map_economy e USING (map_id)
  UNION ALL SELECT store_product_id, 2, 'Gem', 0, gem FROM packs
  UNION ALL SELECT store_product_id, 3, 'Chest', 3, 1 FROM packs
  UNION ALL SELECT store_product_id, 4, 'TimesFive', 0, 3600 FROM packs)
SELECT (2000 + store_product_id) * 10 + n, 2000 + store_product_id, type, reference_id, amount
FROM rows ORDER BY 1;

-- With n maps unlocked (n = 2..5) the coin products pay their map-1 coins times map n's coin scale, from
-- reward group 3000 + 10 x (product - 100) + n.
INSERT INTO store_product_override_reward (store_product_id, unlock_map_count, reward_group)
SELECT sp.store_product_id, e.map_id, 3000 + 10 * (sp.store_product_id - 100) + e.map_id
FROM store_product sp CROSS JOIN map_economy e
WHERE sp.store_type = 'Coin' AND e.map_id >= 2
ORDER BY sp.store_product_id, e.map_id;

INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount)
SELECT o.reward_group * 10 + 1, o.reward_group, 'Coin', 0, CAST(r.reward_amount * e.coin_scale AS INTEGER)
FROM store_product_override_reward o JOIN store_product sp USING (store_product_id)
JOIN reward r ON r.reward_group = sp.reward_group AND r.reward_type = 'Coin'
JOIN map_economy e ON e.map_id = o.unlock_map_count
ORDER BY 1;

-- Timed packs: the two starter packs (slot 1 and slot 2, each offered once) and the map packs of slot 1,
-- offered in order once their map is open and while the player has paid no more than their tier.
-- Durations in seconds.
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id,
                                highest_purchased_iap_value, follow_up_store_product_id,
                                no_purchase_follow_up_store_product_id, icon_id) VALUES
  (601, 'Starter', 0, 172800, 1, 0, 0, 701, 702, 1),
  (602, 'Starter', 0, 172800, 2, 0, 0, 0, 702, 2),
  (611, 'Map', 1, 86400, 1, 2, 4.99, 0, 0, 3),
  (612, 'Map', 2, 86400, 1, 3, 9.99, 0, 0, 4),
  (613, 'Map', 3, 86400, 1, 4, 19.99, 0, 0, 5),
  (614, 'Map', 4, 86400, 1, 5, 49.99, 0, 0, 6);

-- Daily deals: one shared cycle of 7 days for the three slots (currencies, cards, gem offers). The first
-- price is for players who never paid, the second for paying players; card deals priced in coins take
-- daily_deal_card_coin_cost below.
INSERT INTO daily_deal (slot, "index", reward_type, reward_reference_id, reward_amount, purchase_type,
                        purchase_cost, paid_purchase_type, paid_purchase_cost) VALUES
  (1, 1, 'Coin', 0, 2000, 'Free', 0, 'Free', 0),
  (1, 2, 'Energy', 0, 10, 'Video', 0, 'Free', 0),
  (1, 3, 'Gem', 0, 5, 'Video', 0, 'Video', 0),
  (1, 4, 'Food', 0, 10, 'Free', 0, 'Free', 0),
  (1, 5, 'Coin', 0, 5000, 'Video', 0, 'Free', 0),
  (1, 6, 'Energy', 0, 20, 'Video', 0, 'Video', 0),
  (1, 7, 'Gem', 0, 10, 'Video', 0, 'Free', 0),
  (2, 1, 'Card', 3, 1, 'Coin', 0, 'Gem', 5),
  (2, 2, 'Card', 4, 1, 'Coin', 0, 'Gem', 15),
  (2, 3, 'Card', 3, 1, 'Coin', 0, 'Gem', 5),
  (2, 4, 'Card', 5, 1, 'Coin', 0, 'Gem', 30),
  (2, 5, 'Card', 3, 1, 'Coin', 0, 'Gem', 5),
  (2, 6, 'Card', 4, 1, 'Coin', 0, 'Gem', 15),
  (2, 7, 'Card', 5, 1, 'Gem', 40, 'Gem', 30),
  (3, 1, 'Food', 0, 20, 'Gem', 10, 'Gem', 8),
  (3, 2, 'Energy', 0, 30, 'Gem', 15, 'Gem', 12),
  (3, 3, 'Food', 0, 40, 'Gem', 18, 'Gem', 15),
  (3, 4, 'Coin', 0, 10000, 'Gem', 10, 'Gem', 8),
  (3, 5, 'Energy', 0, 50, 'Gem', 20, 'Gem', 16),
  (3, 6, 'Food', 0, 30, 'Video', 0, 'Video', 0),
  (3, 7, 'Coin', 0, 25000, 'Gem', 20, 'Gem', 16);

-- Coin price of a card deal: the rarity's base price times the coin scale of the map count reached.
INSERT INTO daily_deal_card_coin_cost (unlock_map_count, card_rarity, coin_cost)
WITH rarities(rarity, base) AS (VALUES (3, 1500), (4, 4000), (5, 10000))
SELECT e.map_id, r.rarity, CAST(r.base * e.coin_scale AS INTEGER)
FROM map_economy e CROSS JOIN rarities r ORDER BY e.map_id, r.rarity;
