#pragma once
// The generator's parts: each writes one group of files below the output folder.
#include <glm/gtc/matrix_transform.hpp>

#include "Image.h"
#include "MeshBuilder.h"
#include "Output.h"

void generateCharacters(Output& out);
void generateNotes(Output& out);
void generateRockStage(Output& out);
void generateClassicStage(Output& out);
void generateScenery(Output& out);
void generateCinemaFrames(Output& out);
void generateOverlays(Output& out);
void generateSounds(Output& out);
/// The desktop menu's icons, one "tonalwayfarer-<size>.png" per size; not part of "res".
void writeApplicationIcons(Output& out, const std::vector<int>& sizes);

/// Pictures shared between a model's texture and its overlay icon.
Image plectrumArt(int size);
Image celloIcon(int size);
/// The goal items, shared between their models and the grey shapes on their cards before they are won.
MeshBuilder plectrum();
MeshBuilder miniCello();
