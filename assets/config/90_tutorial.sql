-- The tutorial steps, each with the step it waits for (0 = none), and their texts.
INSERT INTO tutorial (tutorial_id, require_tutorial_id) VALUES
  -- The initial tutorial, ended by 501.
  (101, 0), (102, 101), (103, 102), (104, 103), (201, 104), (202, 201), (301, 202), (302, 301), (401, 302),
  (501, 401),
  -- Dungeon and frenzy.
  (601, 501), (602, 601), (701, 501),
  -- Cards, then pets.
  (801, 501), (802, 801), (803, 802), (901, 803), (902, 901), (903, 902);

INSERT INTO tutorial_text (tutorial_id, text_en, text_zhtw, text_zhcn, text_jp, text_kr, text_fr) VALUES
  (101, 'Welcome, my liege! Your village needs you. Tap Upgrade to build it up.', '', '', '', '', ''),
  (102, 'Pick a building and upgrade it with your coins.', '', '', '', '', ''),
  (103, 'Tap Shoot to send a ball onto the board.', '', '', '', '', ''),
  (104, 'Every ball lands in a pocket. Brighter pockets hold better rewards!', '', '', '', '', ''),
  (201, 'An attack! Strike a rival''s kingdom to win coins.', '', '', '', '', ''),
  (202, 'Tap a building to aim your attack.', '', '', '', '', ''),
  (301, 'A steal! Sneak into a rich kingdom and grab its coins.', '', '', '', '', ''),
  (302, 'Hit the buildings with coin piles to grab their coins. The hand shows the richest one!', '', '', '', '', ''),
  (401, 'A shield protects one building from the next attack. You can hold three.', '', '', '', '', ''),
  (501, 'Hold the launch button to shoot automatically. The kingdom is yours!', '', '', '', '', ''),
  (601, 'The dungeon is open! Hit its gate with balls until it is charged.', '', '', '', '', ''),
  (602, 'Hit the boss before the time runs out. Every crown wins a chest.', '', '', '', '', ''),
  (701, 'Frenzy! Free balls for a few seconds: every building hit pays.', '', '', '', '', ''),
  (801, 'You found a card! Collect a whole set to win its reward.', '', '', '', '', ''),
  (802, 'Open your card collection here.', '', '', '', '', ''),
  (803, 'Complete sets to hatch pets and win rich rewards.', '', '', '', '', ''),
  (901, 'A pet has hatched! Visit it here.', '', '', '', '', ''),
  (902, 'Feed your pet to use its skill.', '', '', '', '', ''),
  (903, 'Well fed! Its skill works for you now. Every pet has its own.', '', '', '', '', '');
