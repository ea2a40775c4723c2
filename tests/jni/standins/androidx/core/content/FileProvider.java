package androidx.core.content;

import android.content.Context;
import android.net.Uri;
import java.io.File;

public class FileProvider {
    public FileProvider() {
    }

    /** Like the real one, refuses an authority the app does not declare ("<package>.fileprovider" here). */
    public static Uri getUriForFile(Context context, String authority, File file) {
        if (!authority.equals(context.getPackageName() + ".fileprovider"))
            throw new IllegalArgumentException("Couldn't find meta-data for provider with authority " + authority);
        return Uri.parse("content://" + authority + "/shared/" + file.getName());
    }
}
