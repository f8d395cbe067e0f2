#pragma once
// Where the rooms place their notes, goal items and the player's spawn (x, z), and where the classic room
// puts its tiles. The courses are designed around these: every point must land well inside a surface, and
// the triangulation of a surface keeps its inner edges away from them.
#include <glm/glm.hpp>
#include <vector>

const std::vector<glm::vec2> RockDropPoints = {
    {-10, -5.7f},    {-16.7f, -5.4f}, {-10, -13.5f},  {-7.07f, -5.72f}, {-3.58f, -6.11f}, {9.61f, -7.23f},
    {14.6f, -4.9f},  {21.89f, -7.23f}, {34.88f, -6},  {36.39f, -5.8f},  {-2.4f, -2},      {0.4f, -4.5f},
    {1.09f, -6.8f},  {8.4f, -4.9f},   {10.7f, -7.05f}, {13.7f, -5.28f}, {17.7f, -7},      {26.72f, -5.61f},
    {35, -5.2f},     {34.65f, -6.67f}, {40, -6},       {-2, 0}};

const std::vector<glm::vec2> ClassicDropPoints = {
    {-32.5f, -1.9f},  {-14.7f, 0.22f},  {22.4f, -3.4f},   {45.8f, -12.7f},  {-27.7f, -19.1f}, {-3.5f, -7.7f},
    {35, -7.7f},      {-21.4f, -7.9f},  {-1.6f, -17.5f},  {42.8f, -7.7f},   {-34.33f, -7.59f}, {-23.18f, -7.85f},
    {12.19f, -2.37f}, {15.32f, -2.25f}, {22.4f, -2.78f},  {28.93f, -3.78f}, {35.36f, -3.74f}, {44.82f, -11.97f},
    {33.76f, -7.81f}, {-2.47f, -7.36f}, {-2.69f, -7.97f}, {-9, -7},         {-2, 0}};

struct TilePlacement {
    int surface;  ///< 1..3: surface1.dae .. surface3.dae
    glm::vec3 position;
};

const TilePlacement ClassicTiles[14] = {
    {1, {15.73f, 1.22f, -2.44f}}, {2, {19.09f, 0.3f, -2.49f}},   {3, {22.44f, 0.59f, -3.25f}},  {1, {25.92f, -0.02f, -4.32f}},
    {2, {29.19f, 0.67f, -3.92f}}, {3, {32.37f, -0.03f, -3.22f}}, {1, {35.64f, -0.65f, -3.21f}}, {2, {38.62f, -1.38f, -4.39f}},
    {3, {41.69f, -2.48f, -4.39f}}, {2, {44.75f, -1.93f, -4.89f}}, {1, {46.81f, -1.38f, -5.92f}}, {2, {46.49f, -0.81f, -9.26f}},
    {3, {45.11f, -0.22f, -12.6f}}, {2, {42.86f, 0.76f, -11.18f}}};
