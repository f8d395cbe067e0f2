#pragma once
// Plane outlines (x, z) for the big walkable slabs: the guitar's and the cello's bodies are the union
// of two bouts, rounded at the waist, with few enough points to give large collision triangles.
#include <glm/glm.hpp>
#include <vector>

/// Outline of the union of two circles, smoothed at the waist, with about `points` points,
/// counter-clockwise in (x, z).
std::vector<glm::vec2> twoBoutOutline(glm::vec2 lowerCentre, float lowerRadius, glm::vec2 upperCentre, float upperRadius,
                                      int points, int smoothing);
/// Cuts the outline by the line x = `x` (in the outline's own frame), keeping the part with smaller x.
std::vector<glm::vec2> clipAtX(const std::vector<glm::vec2>& outline, float x);
/// Turns and moves an outline: each point p becomes origin + p.x * axis + p.y * perpendicular(axis).
std::vector<glm::vec2> place(const std::vector<glm::vec2>& outline, glm::vec2 origin, float angle);
