"""The tuned factors: what the optimiser of tuning.py found for each design and target at
TV-ch 40, which docs/designs.md tabulates and the plan builds as variants of the designs."""

TARGETS = ["gain", "span"]

# The factors the optimiser found (`./dev designs --tune` prints them anew), which the document's
# table and the plan evaluate: {(design, target): {letter: wavelengths}}.
TUNED = {
    ("quad3", "gain"): {"A": 0.2453, "B": 0.2594, "C": 0.276, "D": 0.2133, "E": 0.1989},
    ("quad3", "span"): {"A": 0.1951, "B": 0.248, "C": 0.2785, "D": 0.0679, "E": 0.1385},
    ("quad2", "gain"): {"B": 0.2517, "C": 0.2788, "E": 0.1199},
    ("quad2", "span"): {"B": 0.2482, "C": 0.2809, "E": 0.0981},
    ("yagi", "gain"): {"A": 0.4146, "B": 0.4576, "C": 0.4998, "D": 0.1466, "E": 0.2213},
    ("yagi", "span"): {"A": 0.3508, "B": 0.4394, "C": 0.5171, "D": 0.0781, "E": 0.1928},
    ("z-antenna", "gain"): {"A": 0.2855},
    ("z-antenna", "span"): {"A": 0.2599},
}
