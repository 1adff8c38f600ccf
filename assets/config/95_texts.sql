-- Display texts: the local notifications and the names of maps, bosses, buildings, skills, pets, card sets,
-- cards, chests, store products and quest tasks. English only for now (the other language columns are empty).

INSERT INTO notification_text (notification_text_type, text_en, text_zhtw, text_zhcn, text_jp, text_kr, text_fr) VALUES
  ('EnergyRefilled', 'Your energy is full. Time to play!', '', '', '', '', ''),
  ('EnergyHalfRefilled', 'Your energy is back up. Come and shoot!', '', '', '', '', ''),
  ('AttackedSuccess', 'Your kingdom was attacked! Come back and repair it.', '', '', '', '', ''),
  ('AttackedFail', 'Someone attacked your kingdom, but your shield held!', '', '', '', '', ''),
  ('Stolen', 'A thief stole coins from your kingdom!', '', '', '', '', '');

CREATE TEMP TABLE text_en (type TEXT, reference_id INTEGER, text TEXT);

INSERT INTO text_en (type, reference_id, text) VALUES
  ('MapName', 1, 'Greenmoor Village'), ('MapName', 2, 'Saltwind Harbour'), ('MapName', 3, 'Copperdeep Mines'),
  ('MapName', 4, 'Frostfang Peaks'), ('MapName', 5, 'Emberfall Isles'),
  ('BossName', 1, 'The Crypt King'), ('BossName', 2, 'Captain Barnacle'), ('BossName', 3, 'The Rust Golem'),
  ('BossName', 4, 'Queen of the Glacier'), ('BossName', 5, 'The Cinder Drake');

-- Building descriptions, map by map: the name and what the building pays at its level ([AMOUNT] coins
-- per [TRIGGER_HIT_COUNT] hits, both filled in by the upgrade panel; a coin multiplier building the
-- multiplier it adds for the rest of the turn); position 9, the dungeon building, has its name only.
INSERT INTO text_en (type, reference_id, text)
WITH names(map_id, k, name) AS (VALUES
  (1, 1, 'Windmill'), (1, 2, 'Royal Mint'), (1, 3, 'Dovecote'), (1, 4, 'Blacksmith'), (1, 5, 'Tavern'),
  (1, 6, 'Market'), (1, 7, 'Farm'), (1, 8, 'Jester''s Stage'), (1, 9, 'Old Crypt'),
  (2, 1, 'Fish Market'), (2, 2, 'Rope Walk'), (2, 3, 'Lighthouse'), (2, 4, 'Shipyard'), (2, 5, 'Customs House'),
  (2, 6, 'Sailors'' Inn'), (2, 7, 'Harbour Crane'), (2, 8, 'Admiralty'), (2, 9, 'Sunken Wreck'),
  (3, 1, 'Miners'' Huts'), (3, 2, 'Ore Cart Depot'), (3, 3, 'Smelter'), (3, 4, 'Pump House'), (3, 5, 'Assay Office'),
  (3, 6, 'Duelling Ring'), (3, 7, 'Lift Tower'), (3, 8, 'Copper Hall'), (3, 9, 'Deep Shaft'),
  (4, 1, 'Hunting Lodge'), (4, 2, 'Ice Forge'), (4, 3, 'Yak Stables'), (4, 4, 'Hot Springs'), (4, 5, 'Watchtower'),
  (4, 6, 'Monastery'), (4, 7, 'Cable Car'), (4, 8, 'Frost Keep'), (4, 9, 'Glacier Cave'),
  (5, 1, 'Fire Farm'), (5, 2, 'Obsidian Works'), (5, 3, 'Explorer''s Camp'), (5, 4, 'Flame Statue'),
  (5, 5, 'Valkyrie Perch'), (5, 6, 'Lava Baths'), (5, 7, 'Guardian Shrine'), (5, 8, 'Ember Citadel'),
  (5, 9, 'Dragon''s Maw'))
SELECT 'NodeDescription', n.map_id * 100 + n.k,
       CASE WHEN n.k = 9 THEN n.name
            WHEN EXISTS (SELECT 1 FROM node_reward r WHERE r.node_id = node.node_id
                         AND r.node_reward_type = 'CoinMultiplier')
              THEN n.name || char(10) || '+[AMOUNT] multiplier' || char(10) || 'for the turn'
            WHEN node.trigger_hit_count = 1 THEN n.name || char(10) || '[AMOUNT] coins' || char(10) || 'per hit'
            ELSE n.name || char(10) || '[AMOUNT] coins' || char(10) || 'per [TRIGGER_HIT_COUNT] hits' END
FROM names n JOIN node ON node.node_id = n.map_id * 100 + n.k;

INSERT INTO text_en (type, reference_id, text) VALUES
  ('SkillName', 101, 'Treasure Hunter'), ('SkillDescription', 101, 'A chance of a bonus chest after every attack.'),
  ('SkillName', 102, 'Dungeon Delver'), ('SkillDescription', 102, 'A chance of a bonus chest after every dungeon.'),
  ('SkillName', 103, 'Pickpocket'), ('SkillDescription', 103, 'Steals bring more coins while the skill runs.'),
  ('SkillName', 104, 'War Cry'), ('SkillDescription', 104, 'Attacks bring more coins while the skill runs.'),
  ('SkillName', 105, 'Golden Touch'), ('SkillDescription', 105, 'Buildings pay more coins while the skill runs.'),
  ('SkillName', 106, 'Coin Hoard'), ('SkillDescription', 106, 'Brings coins when fed.'),
  ('SkillName', 107, 'Gem Finder'), ('SkillDescription', 107, 'Brings gems when fed.'),
  ('SkillName', 108, 'Spark'), ('SkillDescription', 108, 'Brings energy when fed.'),
  ('SkillName', 109, 'Time Warp'), ('SkillDescription', 109, 'A chance of a longer dungeon run.'),
  ('SkillName', 110, 'Guardian'), ('SkillDescription', 110, 'A chance to block an attack on your kingdom.'),
  ('SkillName', 201, 'Big Heart'), ('SkillDescription', 201, 'Raises your energy cap.'),
  ('SkillName', 202, 'Quick Charge'), ('SkillDescription', 202, 'Energy comes back faster.'),
  ('PetName', 1, 'Pip the Ferret'), ('PetName', 2, 'Moss the Mole'), ('PetName', 3, 'Nib the Gull'),
  ('PetName', 4, 'Brass the Crab'), ('PetName', 5, 'Flick the Fox'), ('PetName', 6, 'Nugget the Badger'),
  ('PetName', 7, 'Glint the Owl'), ('PetName', 8, 'Ember the Yak'), ('PetName', 9, 'Tock the Tortoise'),
  ('PetName', 10, 'Scorch the Drake');

-- Card sets and their cards (a card is named after its set and position).
INSERT INTO text_en (type, reference_id, text) VALUES
  ('CardSetName', 1, 'Crown Jewels'), ('CardSetName', 2, 'Legends of the Realm'),
  ('CardSetName', 11, 'Harvest Festival'), ('CardSetName', 12, 'Village Folk'), ('CardSetName', 13, 'Knights'' Tourney'),
  ('CardSetName', 21, 'Tall Ships'), ('CardSetName', 22, 'Sea Creatures'), ('CardSetName', 23, 'Pirate Lore'),
  ('CardSetName', 31, 'Gems and Ores'), ('CardSetName', 32, 'Mine Crew'), ('CardSetName', 33, 'Deep Secrets'),
  ('CardSetName', 41, 'Mountain Beasts'), ('CardSetName', 42, 'Winter Feast'), ('CardSetName', 43, 'Ice Magic'),
  ('CardSetName', 51, 'Fire Spirits'), ('CardSetName', 52, 'Island Explorers'), ('CardSetName', 53, 'Dragon Hoard');
INSERT INTO text_en (type, reference_id, text)
SELECT 'CardName', c.card_id, t.text || ' ' || (c.card_id % 100)
FROM card c JOIN text_en t ON t.type = 'CardSetName' AND t.reference_id = c.card_set_id;

INSERT INTO text_en (type, reference_id, text) VALUES
  ('ChestName', 1, 'Wooden Chest'), ('ChestName', 2, 'Silver Chest'), ('ChestName', 3, 'Golden Chest'),
  ('ChestName', 4, 'Royal Chest'), ('ChestName', 5, 'Pet''s Find');
INSERT INTO text_en (type, reference_id, text)
SELECT 'ChestName', ch.chest_id,
       m.text || CASE ch.chest_id % 10 WHEN 1 THEN ' Bronze Crown' WHEN 2 THEN ' Silver Crown' ELSE ' Gold Crown' END
FROM chest ch JOIN text_en m ON m.type = 'MapName' AND m.reference_id = ch.chest_id / 10
WHERE ch.chest_id >= 10;

INSERT INTO text_en (type, reference_id, text) VALUES
  ('StoreProductName', 101, 'Pouch of Coins'), ('StoreProductName', 102, 'Sack of Coins'),
  ('StoreProductName', 103, 'Chest of Coins'), ('StoreProductName', 104, 'Vault of Coins'),
  ('StoreProductName', 201, 'Handful of Gems'), ('StoreProductName', 202, 'Bag of Gems'),
  ('StoreProductName', 203, 'Box of Gems'), ('StoreProductName', 204, 'Mountain of Gems'),
  ('StoreProductName', 301, 'Energy Drink'), ('StoreProductName', 302, 'Energy Barrel'),
  ('StoreProductName', 303, 'Energy Well'),
  ('StoreProductName', 401, 'Wooden Chest'), ('StoreProductName', 402, 'Silver Chest'),
  ('StoreProductName', 403, 'Golden Chest'), ('StoreProductName', 451, 'Royal Chest'),
  ('StoreProductName', 501, 'Energy Refill'),
  ('StoreProductName', 601, 'Starter Pack'), ('StoreProductName', 602, 'Super Starter Pack'),
  ('StoreProductName', 611, 'Harbour Pack'), ('StoreProductName', 612, 'Miner''s Pack'),
  ('StoreProductName', 613, 'Mountain Pack'), ('StoreProductName', 614, 'Volcano Pack'),
  ('StoreProductName', 701, 'Thank-You Pack'), ('StoreProductName', 702, 'Last-Chance Pack'),
  ('StoreProductName', 801, 'Premium Spins'),
  ('QuestTaskDescription', 1, 'Win attacks'), ('QuestTaskDescription', 2, 'Attack into a shield'),
  ('QuestTaskDescription', 3, 'Steal some of the coins'), ('QuestTaskDescription', 4, 'Make a perfect steal'),
  ('QuestTaskDescription', 5, 'Start a frenzy'), ('QuestTaskDescription', 6, 'Finish a dungeon'),
  ('QuestTaskDescription', 7, 'Win three crowns in a dungeon'), ('QuestTaskDescription', 8, 'Win shields'),
  ('QuestTaskDescription', 9, 'Upgrade or repair buildings'), ('QuestTaskDescription', 10, 'Collect slot rewards');

INSERT INTO other_text (other_text_type, reference_id, text_en, text_zhtw, text_zhcn, text_jp, text_kr, text_fr)
SELECT type, reference_id, text, '', '', '', '', '' FROM text_en ORDER BY rowid;
