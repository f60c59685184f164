"""The document's studies: its tables and plots."""
