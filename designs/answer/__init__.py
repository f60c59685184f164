"""The builder's answer: the plan, its search and its text, the marked channels, the optimiser
for a site, the build sheet, and the checks of what a builder types."""
