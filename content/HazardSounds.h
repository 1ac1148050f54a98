// HazardSounds: the hit sounds of the hazards, synthesised like the rest of the game's sounds. The hammer,
// saw and spring use the shared ones in GameSounds; the press, the pistons, the toaster, the electric field,
// the flame thrower, the fan, the bomb, the spikes, the arrow pad and track and the crushing machine have
// their own here. Each call makes a fresh clip; a template makes its clip once and shares it between its
// sources.
#pragma once

#include "engine/audio/AudioClip.h"

namespace content::HazardSounds {

// Two steel plates meeting: a bright inharmonic knock over a short burst of noise.
ty::ClipRef PressClank();
// Air let out of a cylinder: a falling band of hiss after a soft knock.
ty::ClipRef PistonHiss();
// Bread on a hot element: crackling, filtered noise.
ty::ClipRef ToasterSizzle();
// A spark across the field: a buzzing saw tone that falls over a crack of bright noise.
ty::ClipRef ShockZap();
// A gust from the nozzle: a swelling roar of low noise over a rumble.
ty::ClipRef FlameWhoosh();
// The fan's air on the figure: a soft band of hiss with a wobbling hum (the fan never hits; kept for
// the hit-sound rotation every hazard carries).
ty::ClipRef FanHum();
// The bomb going off: a deep falling thump under a long tail of noise. The pooled explosion plays it.
ty::ClipRef BombBlast();
// Steel points jabbing: a short high tick over a bright scratch.
ty::ClipRef SpikeJab();
// A pad letting fly: a soft thump that springs up in pitch.
ty::ClipRef PadThump();
// A throw through the air: a band of noise that swells and falls away.
ty::ClipRef ArrowWhoosh();
// Rollers grinding: a low buzzing rumble with a rattle on top.
ty::ClipRef CrusherGrind();

}  // namespace content::HazardSounds
