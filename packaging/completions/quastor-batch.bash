# bash completion for quastor-batch. Plain compgen only, so it works with or without the
# bash-completion package.
_quastor_batch() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
    --templates)
        COMPREPLY=($(compgen -f -X '!*.tmpl' -- "$cur") $(compgen -d -- "$cur"))
        return
        ;;
    --running-folder)
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --encoding)
        COMPREPLY=($(compgen -W 'cp932 utf-8 auto' -- "$cur"))
        return
        ;;
    --summary)
        COMPREPLY=($(compgen -W 'text json' -- "$cur"))
        return
        ;;
    --link-template | --page-template | --links | -l | --pages | -p | --stem | --seed | -s | \
        --preview | --jobs | -j)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--templates --link-template --page-template --links --pages
            --stem --memory --running-folder --seed --check --force --encoding --preview --quiet
            --verbose --summary --sync --jobs --help --version -l -p -s -n -q -v -h -V -j' -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _quastor_batch quastor-batch
