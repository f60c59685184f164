"""The tuned factors: what the optimiser of tuning.py found for each design and target at
TV-ch 40, which docs/designs.md tabulates and the plan builds as variants of the designs; and
where that optimiser and the plan's for a site may look."""

TARGETS = ["gain", "span"]

# Where the optimiser may look, in wavelengths: a side of a loop, a rod, a spacing on the boom.
BOUNDS = {
    "quad3": {"A": (0.18, 0.30), "B": (0.22, 0.32), "C": (0.24, 0.36), "D": (0.05, 0.25),
              "E": (0.05, 0.25)},
    "quad2": {"B": (0.22, 0.32), "C": (0.24, 0.36), "E": (0.05, 0.30)},
    "yagi": {"A": (0.35, 0.50), "B": (0.40, 0.55), "C": (0.45, 0.60), "D": (0.05, 0.30),
             "E": (0.05, 0.30)},
    "z-antenna": {"A": (0.20, 0.32)},
}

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
