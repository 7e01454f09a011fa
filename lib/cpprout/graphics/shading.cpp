#include "cpprout/graphics/shading.h"

#include <GL/gl.h>

#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/state.h"

namespace {

// Ambient share and the light's diffuse share: a face turned to the light takes its full
// colour, a face at right angles to it (or turned away) a third of it.
constexpr GLfloat kAmbient[4] = {0.33f, 0.33f, 0.33f, 1.0f};
constexpr GLfloat kDiffuse[4] = {0.67f, 0.67f, 0.67f, 1.0f};
constexpr GLfloat kNone[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat kGrey[4] = {0.8f, 0.8f, 0.8f, 1.0f};
// The light that comes with the viewer: a direction in eye coordinates, from above left of
// the eye, so that faces facing the viewer differ by their tilt.
constexpr GLfloat kWithViewer[4] = {-0.35f, 0.5f, 1.0f, 0.0f};

bool positioned() { return lightposition[0] != 0 || lightposition[1] != 0 || lightposition[2] != 0; }

}  // namespace

void beginshading(bool colours) {
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
  glLightfv(GL_LIGHT0, GL_AMBIENT, kNone);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, kNone);
  if (positioned()) {
    glLightfv(GL_LIGHT0, GL_POSITION, lightposition);
  } else {
    // The position goes through the modelview matrix when it is given: with none, it stays
    // in eye coordinates.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, kWithViewer);
    glPopMatrix();
  }
  glEnable(GL_LIGHT0);
  // The view may scale the model: keep the normals unit length for the light.
  glEnable(GL_NORMALIZE);
  // Faces seen from behind are lit like their front: a flat mesh looks the same from
  // either side.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kNone);
  if (colours) {
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  } else {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kGrey);
  }
}

void endshading(GlCalls& gl) {
  gl.enable(GL_LIGHTING, false);
  gl.enable(GL_LIGHT0, false);
  gl.enable(GL_NORMALIZE, false);
  gl.enable(GL_COLOR_MATERIAL, false);
  gl.lightmodeltwoside(false);
}
