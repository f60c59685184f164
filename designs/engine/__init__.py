"""nec2c's runs and their solutions, and the deck writer nec_decks behind one seam; the engine
(engine.Engine) that holds them, the channel table and the one pool of processes a command
runs nec2c in."""
