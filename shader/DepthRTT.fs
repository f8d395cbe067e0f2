#version 330 core
// The target has no colour buffer: only the depth the rasteriser writes is kept.
void main() {
}
