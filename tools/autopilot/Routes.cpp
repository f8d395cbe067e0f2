#include "Routes.h"

// Waypoints are (x, z) on the course; the notes' own positions are where they come to rest.
std::vector<Waypoint> rockRoute() {
    return {
        {-4.0f, -1.0f},   {-3.58f, -6.11f}, {-7.07f, -5.72f}, {-10.0f, -5.7f},  {-16.7f, -5.4f},
        {-10.0f, -13.5f}, {-8.0f, -8.5f},   {1.0f, -8.3f},    {9.61f, -7.23f},  {9.6f, -6.0f},
        {12.0f, -6.0f},   {13.2f, -4.0f},   {14.6f, -4.9f},   {18.0f, -6.0f},   {21.89f, -7.23f},
        {30.0f, -6.0f},   {34.88f, -6.0f},  {36.39f, -5.8f},  {40.0f, -6.0f},
    };
}

std::vector<Waypoint> classicRoute() {
    return {
        {-3.5f, -7.7f}, {-1.6f, -17.5f}, {-14.7f, 0.22f}, {-21.4f, -7.9f}, {-27.7f, -19.1f}, {-32.5f, -1.9f},
        {-9.0f, -7.0f},
    };
}
