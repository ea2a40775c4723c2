package com.quorvane.game;

import android.os.Bundle;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity runs the native game (libmain's SDL_main) on its own
 * thread, with a GL ES surface, touch, the back key and the pause and resume of the app.
 */
public class QuorvaneActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
    }
}
