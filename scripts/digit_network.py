#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Trains the photo reader's digit network and writes it as ONNX.

    scripts/digit_network.py GLYPHS_FILE NETWORK_FILE [FOLD FOLDS]

GLYPHS_FILE is what `quendle-digit-photos glyphs` writes: for each glyph its
photo's number (int16, -1 for a digit drawn in a font), its digit (uint8) and
28 x 28 bytes of ink, white on black. With FOLD and FOLDS, the photos whose
number is FOLD modulo FOLDS are left out, to be read by the network later as
photos it never saw; their glyphs' score is printed.

Each glyph is learnt many times over, each time a little changed as another
photo would show it: turned, slanted, scaled, moved, its strokes bolder,
lighter or blurred, with grain.
"""
import sys

import numpy as np
import torch
import torch.nn as nn
import torch.nn.functional as F

GLYPH_PX = 28
EPOCHS = 12
BATCH = 64


def load(path):
    row = np.dtype([("photo", "<i2"), ("digit", "u1"), ("ink", "u1", (GLYPH_PX * GLYPH_PX,))])
    rows = np.fromfile(path, dtype=row)
    ink = torch.from_numpy(rows["ink"].astype(np.float32) / 255).reshape(-1, 1, GLYPH_PX, GLYPH_PX)
    digit = torch.from_numpy(rows["digit"].astype(np.int64) - 1)
    photo = torch.from_numpy(rows["photo"].astype(np.int64))
    return ink, digit, photo


class DigitNetwork(nn.Module):
    def __init__(self):
        super().__init__()
        self.conv = nn.Sequential(
            nn.Conv2d(1, 16, 3, padding=1), nn.ReLU(),
            nn.Conv2d(16, 16, 3, padding=1), nn.ReLU(),
            nn.MaxPool2d(2),  # 14 x 14
            nn.Conv2d(16, 32, 3, padding=1), nn.ReLU(),
            nn.Conv2d(32, 32, 3, padding=1), nn.ReLU(),
            nn.MaxPool2d(2),  # 7 x 7
        )
        self.decide = nn.Sequential(
            nn.Flatten(), nn.Linear(32 * 7 * 7, 64), nn.ReLU(), nn.Dropout(0.3), nn.Linear(64, 9),
        )

    def forward(self, x):
        return self.decide(self.conv(x))


def changed(ink):
    """The glyphs as another photo might show them."""
    n = ink.shape[0]
    angle = (torch.rand(n) * 2 - 1) * np.radians(8)
    shear = (torch.rand(n) * 2 - 1) * 0.15
    scale = 1 + (torch.rand(n) * 2 - 1) * 0.08
    shift = (torch.rand(n, 2) * 2 - 1) * (1.5 * 2 / GLYPH_PX)
    cos, sin = torch.cos(angle), torch.sin(angle)
    theta = torch.zeros(n, 2, 3)
    theta[:, 0, 0] = cos / scale
    theta[:, 0, 1] = (-sin + shear) / scale
    theta[:, 1, 0] = sin / scale
    theta[:, 1, 1] = cos / scale
    theta[:, :, 2] = shift
    grid = F.affine_grid(theta, ink.shape, align_corners=False)
    out = F.grid_sample(ink, grid, align_corners=False, padding_mode="zeros")
    # Strokes a pixel bolder, or lighter, or blurred.
    how = torch.rand(n, 1, 1, 1)
    bolder = F.max_pool2d(out, 3, stride=1, padding=1)
    lighter = out * (0.55 + 0.45 * torch.rand(n, 1, 1, 1))
    blur = F.avg_pool2d(out, 3, stride=1, padding=1)
    out = torch.where(how < 0.2, bolder, torch.where(how < 0.4, lighter, torch.where(how < 0.55, blur, out)))
    # Grain.
    grain = (torch.rand(n, 1, 1, 1) < 0.3).float() * torch.randn_like(out) * 0.08
    return (out + grain).clamp(0, 1)


def train(ink, digit):
    torch.manual_seed(20261216)
    network = DigitNetwork()
    optimiser = torch.optim.Adam(network.parameters(), lr=2e-3)
    steps = EPOCHS * ((len(ink) + BATCH - 1) // BATCH)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimiser, max_lr=2e-3, total_steps=steps)
    loss_of = nn.CrossEntropyLoss(label_smoothing=0.05)
    network.train()
    for epoch in range(EPOCHS):
        order = torch.randperm(len(ink))
        total = 0.0
        for start in range(0, len(ink), BATCH):
            pick = order[start:start + BATCH]
            loss = loss_of(network(changed(ink[pick])), digit[pick])
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            schedule.step()
            total += loss.item() * len(pick)
        if epoch % 10 == 9:
            print(f"  epoch {epoch + 1}: loss {total / len(ink):.4f}", flush=True)
    network.eval()
    return network


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    ink, digit, photo = load(sys.argv[1])
    left_out = torch.zeros(len(ink), dtype=torch.bool)
    if len(sys.argv) == 5:
        fold, folds = int(sys.argv[3]), int(sys.argv[4])
        left_out = (photo >= 0) & (photo % folds == fold)
    network = train(ink[~left_out], digit[~left_out])
    if left_out.any():
        with torch.no_grad():
            guess = network(ink[left_out]).argmax(1)
        wrong = int((guess != digit[left_out]).sum())
        print(f"  photo glyphs it never saw: {wrong} of {int(left_out.sum())} misread")
    torch.onnx.export(network, torch.zeros(1, 1, GLYPH_PX, GLYPH_PX), sys.argv[2], input_names=["glyph"],
                      output_names=["scores"], dynamic_axes={"glyph": {0: "glyphs"}, "scores": {0: "glyphs"}},
                      opset_version=11)


if __name__ == "__main__":
    main()
