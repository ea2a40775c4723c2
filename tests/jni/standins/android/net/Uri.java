package android.net;

import android.os.Parcelable;

public final class Uri implements Parcelable, Comparable<Uri> {
    private final String address;

    private Uri(String address) {
        this.address = address;
    }

    public static Uri parse(String address) {
        if (address == null) throw new NullPointerException("address");
        return new Uri(address);
    }

    public String getScheme() {
        int colon = address.indexOf(':');
        return colon < 0 ? null : address.substring(0, colon);
    }

    public String getAuthority() {
        int start = address.indexOf("://");
        if (start < 0) return null;
        int end = address.indexOf('/', start + 3);
        return end < 0 ? address.substring(start + 3) : address.substring(start + 3, end);
    }

    @Override
    public int compareTo(Uri other) {
        return address.compareTo(other.address);
    }

    @Override
    public String toString() {
        return address;
    }
}
