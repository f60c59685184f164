"""nec2c's runs and their solutions, and the deck writer nec_decks behind one seam."""
