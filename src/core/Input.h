#pragma once
// The one seam through which the game polls keys: glfwGetKey in the game, a held-key table in tests.
struct GLFWwindow;

using KeyReader = int (*)(GLFWwindow* window, int key);

/// Current key reader; defaults to glfwGetKey. Tests replace it to hold keys frame by frame.
extern KeyReader keyReader;

/// GLFW_PRESS when `key` is held, GLFW_RELEASE otherwise.
int pollKey(GLFWwindow* window, int key);
