/*
 * Polls keys through a replaceable function pointer, initially GLFW's own glfwGetKey.
 */
#include "core/Input.h"

#include <GLFW/glfw3.h>

KeyReader keyReader = glfwGetKey;

int pollKey(GLFWwindow* window, int key) { return keyReader(window, key); }
