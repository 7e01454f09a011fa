// The light of the shaded pictures. A face is lit by its angle to the light on top of an
// ambient share, so that no visible face is black and faces that meet at an edge differ;
// both sides of a face take the light (a shell seen from below is lit as from above).
// Without a position of its own (the light-source position 0 0 0, the start value) the
// light comes with the viewer, from above left behind the eye: every view lights what it
// shows. A position set with the light-source command stands in the model as given (x, y,
// z and w: w 0 a direction, otherwise a point).
#pragma once

// Sets the light, its model and the material for the fills that follow (colours: the
// fills take their element colours; otherwise one grey); display-list safe.
void beginshading(bool colours);
class GlCalls;
// Puts the states beginshading changed back (through gl, which may keep the calls).
void endshading(GlCalls& gl);
