// Writes the frames of a kit animation as one looping GIF file on white.
#pragma once

#include <memory>
#include <vector>

#include "tools/kitart/KitCanvas.h"

// One animation that kitart draws: its resource id, its file resources/kit/<id>-<name>.gif,
// its size and frame count, the delay of a frame in hundredths of a second, and how a frame
// is drawn.
struct KitAnimation {
  UINT id;
  const char* name;
  int width;
  int height;
  int frames;
  int delay;
  void (*draw)(CKitCanvas& canvas, int frame);
};

std::vector<BYTE> AnimatedGif(const KitAnimation& animation);

const std::vector<KitAnimation>& DownloadAnimations();
